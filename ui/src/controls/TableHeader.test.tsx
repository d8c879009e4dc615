import { describe, expect, it, vi } from "vitest";
import type { ColumnDef } from "../lib/columnLayout";
import { readLayoutValue } from "../lib/layoutValues";
import { fire, render } from "../test/render";
import { ActionMenuProvider } from "./ActionMenu";
import { TableHeader } from "./TableHeader";
import { useColumnLayout } from "./useColumnLayout";

const COLUMNS: ColumnDef[] = [
    { id: "active", label: "Active", sort: null, width: 70, min: 70, hideable: false, resizable: false },
    { id: "name", label: "Name", sort: "name", width: 260, min: 160, hideable: false, resizable: true },
    { id: "version", label: "Version", sort: "version", width: 110, min: 80, hideable: true, resizable: true },
    { id: "author", label: "Author", sort: "author", width: 140, min: 80, hideable: true, resizable: true },
];

function Table({ onSort }: { onSort: (key: string) => void }) {
    const layout = useColumnLayout("test-columns", COLUMNS, "name");
    return (
        <div data-testid="grid" style={{ gridTemplateColumns: layout.gridTemplateColumns }}>
            <TableHeader layout={layout} sortKey="version" direction="desc" onSort={onSort} height={36} />
        </div>
    );
}

const click = (target: Element) => fire(target, new MouseEvent("click", { bubbles: true }));

describe("TableHeader with a column layout", () => {
    it("sorts by a column's key, marks the current sort and never sorts from a handle", () => {
        const onSort = vi.fn();
        render(
            <ActionMenuProvider>
                <Table onSort={onSort} />
            </ActionMenuProvider>,
        );
        const buttons = [...document.querySelectorAll<HTMLButtonElement>(".table-header__sort")];
        expect(buttons.map((button) => button.textContent)).toEqual(["Name", "Version ▼", "Author"]);
        expect(document.querySelector(".visually-hidden")?.textContent).toBe("Active");
        click(buttons[2]!);
        expect(onSort).toHaveBeenCalledWith("author");

        const handle = document.querySelector("[aria-label='Resize Version column']")!;
        expect(handle.getAttribute("title")).toBe("Drag to resize, double-click to reset");
        click(handle);
        expect(onSort).toHaveBeenCalledTimes(1);
        expect(document.querySelector("[aria-label='Resize Active column']")).toBeNull();
    });

    it("hides several columns in one opening of the Columns menu and resets them", () => {
        render(
            <ActionMenuProvider>
                <Table onSort={() => undefined} />
            </ActionMenuProvider>,
        );
        const header = document.querySelector(".table-header")!;
        expect(header.getAttribute("title")).toBe("Right-click to choose columns");
        fire(header, new MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
        expect(document.querySelector("[role='menu']")?.getAttribute("aria-label")).toBe("Columns");

        const checks = [...document.querySelectorAll("[role='menuitemcheckbox']")];
        expect(checks.map((item) => item.textContent)).toEqual(["Version", "Author"]);
        click(checks[0]!);
        click(checks[1]!);
        expect(document.querySelector("[role='menu']")).not.toBeNull();
        expect(JSON.parse(readLayoutValue("test-columns", ""))).toEqual({ widths: {}, hidden: ["version", "author"] });
        expect(document.querySelector<HTMLElement>("[data-testid='grid']")!.style.gridTemplateColumns).toBe(
            "70px minmax(260px, 1fr)",
        );

        const reset = [...document.querySelectorAll("[role='menuitem']")].find((item) => item.textContent === "Reset columns")!;
        click(reset);
        expect(readLayoutValue("test-columns", "")).toBe('{"widths":{},"hidden":[]}');
        expect(document.querySelectorAll(".table-header__cell")).toHaveLength(4);
    });
});
