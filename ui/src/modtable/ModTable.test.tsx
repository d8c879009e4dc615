// The mods table's selection by mod id (click, Ctrl, Shift from the anchor in the shown order),
// its keys, the row menu's acted-on rows and the drag start.

import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createAppQueryClient } from "../app/queryClient";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { installFakeShell } from "../test/fakeShell";
import { fire, flushUntil, render } from "../test/render";
import { giveBoxesAWindowSize } from "../test/windowSizedBoxes";
import { ModTable, type ModTableProps } from "./ModTable";
import { modCard } from "./modTableFixture";
import type { ModTableRow } from "./modTableRow";

let client: QueryClient;
giveBoxesAWindowSize();
afterEach(() => {
    client?.clear();
    localStorage.clear();
});

const rows: ModTableRow[] = ["Delta", "alpha", "Charlie", "bravo"].map((name) => ({ modId: name.toLowerCase(), version: "1.0.0", name }));

async function mount(overrides: Partial<ModTableProps<ModTableRow>> = {}) {
    installFakeShell({
        modlist_mod_cards: ({ modIds }) =>
            (modIds as string[]).map((modId) => modCard(modId, modId === "alpha" ? "1.0.0" : null)),
    });
    client = createAppQueryClient();
    const props: ModTableProps<ModTableRow> = {
        rows,
        label: "Mods",
        layoutName: "builder-columns",
        rowSize: "huge",
        sortKey: "name",
        sortDirection: "asc",
        onSort: () => undefined,
        rowMenu: () => [],
        resolving: new Set(),
        empty: "Nothing",
        ...overrides,
    };
    render(
        <QueryClientProvider client={client}>
            <ActionMenuProvider>
                <ModTable {...props} />
            </ActionMenuProvider>
        </QueryClientProvider>,
    );
    await flushUntil(() => (document.body.textContent ?? "").includes("Installed"));
}

const rowOf = (modId: string) => document.querySelector<HTMLElement>(`[role="row"][data-mod-id="${modId}"]`)!;
const selectedIds = () => [...document.querySelectorAll<HTMLElement>('[role="row"][aria-selected="true"]')].map((row) => row.dataset.modId);
const click = (modId: string, init: MouseEventInit = {}) => fire(rowOf(modId), new MouseEvent("click", { bubbles: true, ...init }));
const key = (init: KeyboardEventInit) => fire(document.querySelector('[role="grid"]')!, new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init }));

describe("the mods table", () => {
    it("draws the rows sorted, any unknown row size as small, with library states from the cards", async () => {
        await mount();
        expect([...document.querySelectorAll<HTMLElement>(".mod-table__row")].map((row) => row.dataset.modId)).toEqual(["alpha", "bravo", "charlie", "delta"]);
        expect(rowOf("alpha").style.height).toBe("52px");
        expect(rowOf("alpha").querySelector(".mod-table__cell--library")!.textContent).toBe("Installed");
        expect(rowOf("bravo").querySelector(".mod-table__cell--library")!.textContent).toBe("Not downloaded");
    });

    it("selects by click, toggles with Ctrl, extends with Shift from the anchor in the shown order", async () => {
        await mount();
        click("bravo");
        expect(selectedIds()).toEqual(["bravo"]);
        click("delta", { shiftKey: true });
        expect(selectedIds()).toEqual(["bravo", "charlie", "delta"]);
        click("charlie", { ctrlKey: true });
        expect(selectedIds()).toEqual(["bravo", "delta"]);
        click("alpha", { shiftKey: true, metaKey: true });
        // From the anchor (charlie, the last toggled) up to alpha, added to the selection.
        expect(selectedIds()).toEqual(["alpha", "bravo", "charlie", "delta"]);
        click("alpha");
        expect(selectedIds()).toEqual(["alpha"]);
    });

    it("deletes the selection with Delete or Backspace, clears it with Escape, selects all with Ctrl+A", async () => {
        const onDelete = vi.fn();
        await mount({ onDelete });
        key({ key: "Delete" });
        expect(onDelete).not.toHaveBeenCalled();
        key({ key: "a", ctrlKey: true });
        expect(selectedIds()).toHaveLength(4);
        key({ key: "Escape" });
        expect(selectedIds()).toEqual([]);
        click("delta");
        click("alpha", { ctrlKey: true });
        key({ key: "Backspace" });
        expect(onDelete).toHaveBeenLastCalledWith(["alpha", "delta"]);
    });

    it("ignores the click that ends a drag", async () => {
        await mount({ endedDrag: () => true });
        click("bravo");
        expect(selectedIds()).toEqual([]);
    });

    it("acts on the selection when the right-clicked row is in it, else on that row alone", async () => {
        const rowMenu = vi.fn(() => []);
        await mount({ rowMenu });
        click("alpha");
        click("bravo", { ctrlKey: true });
        fire(rowOf("bravo"), new MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
        expect(rowMenu).toHaveBeenLastCalledWith(["alpha", "bravo"], rows[3], expect.objectContaining({ modId: "bravo" }));
        fire(rowOf("delta"), new MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
        expect(rowMenu).toHaveBeenLastCalledWith(["delta"], rows[0], expect.anything());
        expect(selectedIds()).toEqual(["delta"]);
    });

    it("starts a drag of the selection labelled by its count, or of one row by its name", async () => {
        const onDragStart = vi.fn();
        await mount({ onDragStart });
        click("alpha");
        click("charlie", { ctrlKey: true });
        const press = (modId: string) => fire(rowOf(modId), new PointerEvent("pointerdown", { bubbles: true, button: 0 }));
        press("charlie");
        expect(onDragStart).toHaveBeenLastCalledWith(expect.anything(), ["alpha", "charlie"], "2 mods");
        press("delta");
        expect(onDragStart).toHaveBeenLastCalledWith(expect.anything(), ["delta"], "Delta");
    });
});
