import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ModlistSummary } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { toast } from "../lib/toast";
import { installFakeShell, type FakeShell } from "../test/fakeShell";
import { fire, flushUntil, render, rerender } from "../test/render";
import { ModlistsPage } from "./ModlistsPage";
import { storedList } from "./testLists";

let client: QueryClient;
afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
    localStorage.clear();
});

const published = { registryId: "r1", revision: 2, changed: false };
const fixture = (): ModlistSummary[] => [
    storedList({ name: "Survival", mods: [{ modId: "carts", version: "1.0.0", isActive: true }] }),
    storedList({ name: "Shared", published }),
    storedList({ name: "Old mods", kind: "backup", id: "Backups/Old mods.json" }),
];

const text = () => document.body.textContent ?? "";
const cardTitle = (card: Element) => card.querySelector(".modlist-card__title")?.textContent;
const cardNamed = (name: string) => [...document.querySelectorAll<HTMLElement>(".modlist-card")].find((card) => cardTitle(card) === name)!;
const page = (droppedPath: string | null, taken = () => {}) => (
    <QueryClientProvider client={client}>
        <ActionMenuProvider>
            <ModlistsPage os="linux" offlineMode droppedPath={droppedPath} onDroppedPathTaken={taken} />
        </ActionMenuProvider>
    </QueryClientProvider>
);

async function openPage(droppedPath: string | null = null): Promise<{ shell: FakeShell; root: HTMLElement }> {
    const shell = installFakeShell({ list_modlists: () => fixture(), preview_modlist: () => new Promise(() => {}) });
    client = createAppQueryClient();
    const root = render(page(droppedPath));
    await flushUntil(() => text().includes("Saved modlists (2)"));
    return { shell, root };
}

describe("the Modlists page", () => {
    it("shows the sections with published lists first and keeps backups collapsed until a search", async () => {
        await openPage();
        expect([...document.querySelectorAll(".modlist-card")].map(cardTitle)).toEqual([
            "Shared",
            "Survival",
        ]);
        expect(text()).toContain("Backups (1)");
        const search = document.querySelector<HTMLInputElement>('input[aria-label="Search all modlists"]')!;
        act(() => {
            const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
            setter.call(search, "zzz");
            search.dispatchEvent(new Event("input", { bubbles: true }));
        });
        await flushUntil(() => text().includes("Saved modlists (0)"));
        expect(document.querySelectorAll('section:not([aria-label="From the community"]) .modlist-section__empty')).toHaveLength(2);
        expect(text()).toContain("No matches.");
    });

    it("refuses to delete a published list while publishing is blocked", async () => {
        const { shell } = await openPage();
        fire(cardNamed("Shared"), new MouseEvent("click", { bubbles: true }));
        fire(cardNamed("Survival"), new MouseEvent("click", { bubbles: true, ctrlKey: true }));
        await flushUntil(() => text().includes("2 selected"));
        const remove = [...document.querySelectorAll("button")].find((b) => b.textContent === "Delete…")!;
        fire(remove, new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => toast.getSnapshot().length > 0);
        expect(toast.getSnapshot()[0]!.message).toBe(
            "Published modlists can't be deleted right now. Turn off offline mode to publish.",
        );
        expect(shell.calls("delete_modlists")).toHaveLength(0);
    });

    it("opens the load dialog in Add for a dropped PDF and ignores a text file", async () => {
        const taken = vi.fn();
        const { root } = await openPage();
        rerender(root, page("/home/me/notes.txt", taken));
        await flushUntil(() => taken.mock.calls.length === 1);
        expect(document.querySelector(".load-dialog")).toBeNull();
        rerender(root, page("/home/me/list.PDF", taken));
        await flushUntil(() => document.querySelector(".load-dialog") !== null);
        expect(document.querySelector(".load-dialog h2")!.textContent).toBe('Load "list.PDF"');
        const add = [...document.querySelectorAll("label")].find((l) => l.textContent?.startsWith("Add to my mods"))!;
        expect(add.querySelector("input")!.checked).toBe(true);
    });
});
