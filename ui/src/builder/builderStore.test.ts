// The builder's store and its stored draft: unique entries ignoring case, a removal during a
// version lookup that the answer does not revive, detach, the fingerprint rules, the field-by-
// field reader, and the write 100 ms after the last change (on a fake clock).

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BUILDER_DRAFT_KEY } from "../lib/storageKeys";
import { EMPTY_FINGERPRINT, emptyDraft, entryFromCard, fingerprint, hasUnsavedChanges, readStoredDraft, type BuilderEntry } from "./builderDraft";
import { createBuilderStore, type ResolvedVersion } from "./builderStore";

const entry = (modId: string, version: string | null = null): BuilderEntry => ({
    ...entryFromCard({ modId, name: modId, author: null, side: null, downloads: 1 }, null),
    version,
});

function memoryStorage() {
    const items = new Map<string, string>();
    return { getItem: (key: string) => items.get(key) ?? null, setItem: (key: string, value: string) => void items.set(key, value), items };
}

describe("the builder store", () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());

    it("adds a mod only once, whatever its letter case", () => {
        const store = createBuilderStore({ storage: null });
        expect(store.add([entry("Carts"), entry("wagons"), entry("WAGONS")])).toBe(2);
        expect(store.add([entry("carts")])).toBe(0);
        expect(store.getSnapshot().draft.entries.map((item) => item.modId)).toEqual(["Carts", "wagons"]);
    });

    it("fills versions of entries still there, and does not revive one removed during the lookup", async () => {
        const answers: Array<(versions: ResolvedVersion[]) => void> = [];
        const resolveVersions = vi.fn(() => new Promise<ResolvedVersion[]>((resolve) => answers.push(resolve)));
        const store = createBuilderStore({ storage: null, resolveVersions });
        store.add([entry("carts"), entry("wagons")]);
        expect([...store.getSnapshot().resolving]).toEqual(["carts", "wagons"]);
        store.add([entry("barrels")]);
        // Ids being looked up are not sent again.
        expect(resolveVersions).toHaveBeenLastCalledWith(["barrels"]);
        store.remove(["WAGONS"]);
        answers[0]!([
            { modId: "Carts", version: "1.1.0", compatible: true },
            { modId: "wagons", version: "2.0.0", compatible: false },
        ]);
        await vi.runAllTimersAsync();
        const { draft, resolving } = store.getSnapshot();
        expect(draft.entries.map((item) => [item.modId, item.version, item.compatible])).toEqual([
            ["carts", "1.1.0", true],
            ["barrels", null, null],
        ]);
        expect(resolving.has("carts")).toBe(false);
    });

    it("detaches into a new list that keeps its name and entries, with unsaved changes", () => {
        const storage = memoryStorage();
        storage.setItem(BUILDER_DRAFT_KEY, JSON.stringify({ ...emptyDraft(), sourceId: "list-1", name: "Mine", entries: [entry("carts")] }));
        const store = createBuilderStore({ storage });
        store.detach();
        const { draft } = store.getSnapshot();
        expect([draft.sourceId, draft.name, draft.entries.length, draft.baseline]).toEqual([null, "Mine", 1, EMPTY_FINGERPRINT]);
        expect(hasUnsavedChanges(draft)).toBe(true);
    });

    it("writes the stored draft 100 ms after the last change, or at once when flushed", () => {
        const storage = memoryStorage();
        const store = createBuilderStore({ storage });
        store.setName("A");
        vi.advanceTimersByTime(60);
        store.setName("Ab");
        vi.advanceTimersByTime(99);
        expect(storage.items.has(BUILDER_DRAFT_KEY)).toBe(false);
        vi.advanceTimersByTime(1);
        expect(JSON.parse(storage.items.get(BUILDER_DRAFT_KEY)!).name).toBe("Ab");
        store.setName("Abc");
        store.flush();
        expect(JSON.parse(storage.items.get(BUILDER_DRAFT_KEY)!).name).toBe("Abc");
        expect(JSON.parse(storage.items.get(BUILDER_DRAFT_KEY)!)).not.toHaveProperty("resolving");
    });

    it("loads a saved list as bare entries, then fills versions and names; saving takes the chosen versions", async () => {
        const resolveVersions = vi.fn(async (ids: string[]) => ids.map((modId) => ({ modId, version: "3.0.0", compatible: true })));
        const resolveNames = vi.fn(async (ids: string[]) =>
            ids.map((modId) => ({ modId: modId.toUpperCase(), name: modId === "wagons" ? null : "Carts", author: "Amy", side: "both", logoUrl: null, downloads: 5 })),
        );
        const store = createBuilderStore({ storage: null, resolveVersions, resolveNames });
        store.add([entry("barrels")]);
        store.load({
            id: "list-1",
            name: "Mine",
            mods: [
                { modId: "carts", version: "1.0.0" },
                { modId: "", version: "1.0.0" },
                { modId: "wagons", version: null },
                { modId: "CARTS", version: "2.0.0" },
            ],
        });
        expect(hasUnsavedChanges(store.getSnapshot().draft)).toBe(false);
        expect(resolveVersions).toHaveBeenLastCalledWith(["wagons"]);
        await vi.runAllTimersAsync();
        const { draft } = store.getSnapshot();
        expect(draft.entries.map((item) => [item.modId, item.version, item.name, item.author])).toEqual([
            ["carts", "1.0.0", "Carts", "Amy"],
            // A card without a name names the entry by its mod id.
            ["wagons", "3.0.0", "wagons", "Amy"],
        ]);
        expect(draft.sourceId).toBe("list-1");
        // The resolved version differs from what the list says: that is a change to save.
        expect(hasUnsavedChanges(draft)).toBe(true);

        store.add([entry("barrels")]);
        store.remove(["barrels"]);
        store.saved({ id: "list-1", name: "Mine", mods: [{ modId: "carts", version: "1.0.0" }, { modId: "wagons", version: "3.0.0" }] });
        expect(hasUnsavedChanges(store.getSnapshot().draft)).toBe(false);

        store.load(null);
        expect(store.getSnapshot().draft).toMatchObject({ sourceId: null, name: "", entries: [], baseline: EMPTY_FINGERPRINT });
    });

    it("gives entries without a version the saved list's version, and a new list its id", () => {
        const store = createBuilderStore({ storage: null });
        store.setName("Fresh");
        store.add([entry("carts"), entry("wagons", "1.0.0")]);
        store.saved({ id: "new-id", name: "Fresh", mods: [{ modId: "CARTS", version: "2.1.0" }, { modId: "wagons", version: "1.0.0" }] });
        const { draft } = store.getSnapshot();
        expect([draft.sourceId, draft.entries.map((item) => item.version), hasUnsavedChanges(draft)]).toEqual(["new-id", ["2.1.0", "1.0.0"], false]);
    });

    it("sorts by a key, and the same key again flips the direction", () => {
        const store = createBuilderStore({ storage: null });
        store.sort("name");
        store.sort("name");
        expect([store.getSnapshot().draft.sortKey, store.getSnapshot().draft.sortDirection]).toEqual(["name", "desc"]);
        store.sort("author");
        expect(store.getSnapshot().draft.sortDirection).toBe("asc");
    });
});

describe("the fingerprint", () => {
    const base = { sourceId: null, name: "List", entries: [entry("a", "1"), entry("B")] };
    const cases: Array<[string, Parameters<typeof fingerprint>[0], boolean]> = [
        ["reordering the entries (in other letter case) keeps it", { ...base, entries: [entry("b"), entry("A", "1")] }, true],
        ["blanks around the name keep it", { ...base, name: "  List " }, true],
        ["renaming a new list changes it", { ...base, name: "Other" }, false],
        ["another version changes it", { ...base, entries: [entry("a", "2"), entry("B")] }, false],
    ];
    it.each(cases)("%s", (_name, changed, same) => {
        expect(fingerprint(changed) === fingerprint(base)).toBe(same);
    });

    it("leaves the name out for a saved list", () => {
        expect(fingerprint({ ...base, sourceId: "s" })).toBe(fingerprint({ ...base, sourceId: "s", name: "Renamed" }));
    });
});

describe("the stored draft reader", () => {
    it("keeps what it can of a damaged draft", () => {
        const draft = readStoredDraft(
            JSON.stringify({
                open: "no",
                sourceId: 5,
                name: 7,
                baseline: null,
                sortKey: "downloads",
                sortDirection: "down",
                entries: [{ modId: "" }, "carts", { modId: "wagons", version: 2, compatible: "yes", downloads: "9", name: "Wagons" }],
            }),
        );
        expect(draft).toEqual({
            ...emptyDraft(),
            entries: [{ modId: "wagons", version: null, compatible: null, name: "Wagons", author: null, side: null, logoUrl: null, downloads: null }],
        });
    });

    it.each([["nothing", null], ["unreadable JSON", "{"], ["a list", "[]"]])("%s gives the empty draft, open", (_name, text) => {
        expect(readStoredDraft(text)).toEqual(emptyDraft());
    });

    it("keeps a pane stored as closed, closed", () => {
        expect(readStoredDraft(JSON.stringify({ open: false })).open).toBe(false);
    });
});
