import { describe, expect, it } from "vitest";
import { installedMod, modDbSummary, offer } from "../test/installedMods";
import { clickSelection, NO_SELECTION, selectAll } from "./selection";
import { nextSort, shownMods, type ModSort } from "./shownMods";

const keys = (mods: { key: string }[]) => mods.map((mod) => mod.key);

describe("searching the installed mods", () => {
    const mods = [
        installedMod({ key: "cart", name: "Cart mod", description: "Needs the lib" }),
        installedMod({ key: "other", name: "Other", description: "cart" }),
        installedMod({ key: "byauthor", name: "Zed", authors: ["Libby"], fileName: "zed-cart.zip" }),
    ];
    const search = (text: string) => keys(shownMods(mods, "all", text, { key: "name", direction: "asc" }, new Map()));

    it.each([
        ["cart lib", ["cart", "byauthor"]],
        ["  CART   ", ["cart", "other", "byauthor"]],
        ["", ["cart", "other", "byauthor"]],
        ["nothing", []],
    ])("%j finds %j", (text, expected) => {
        expect(search(text)).toEqual(expected);
    });
});

describe("sorting the installed mods", () => {
    const summaries = new Map([
        ["b", modDbSummary({ update: offer("2.0.0"), tags: ["Tools"] })],
        ["c", modDbSummary({ latestVersion: "9.0.0" })],
        ["d", modDbSummary({ update: offer("1.5.0"), tags: ["Armor"] })],
    ]);
    const mods = ["e", "d", "c", "b", "a"].map((key) => installedMod({ key, name: key.toUpperCase() }));
    const sorted = (sort: ModSort) => keys(shownMods(mods, "all", "", sort, summaries));

    it.each([
        [{ key: "latest", direction: "asc" }, ["d", "b", "a", "e", "c"]],
        // Descending reverses everything, so mods with an offer come last; ties stay by name.
        [{ key: "latest", direction: "desc" }, ["c", "a", "e", "b", "d"]],
        [{ key: "tags", direction: "asc" }, ["d", "b", "a", "c", "e"]],
        [{ key: "tags", direction: "desc" }, ["a", "c", "e", "b", "d"]],
        [{ key: "name", direction: "desc" }, ["e", "d", "c", "b", "a"]],
    ] as const)("%j", (sort, expected) => {
        expect(sorted(sort)).toEqual(expected);
    });

    it("orders names ignoring case and accents, digits by number", () => {
        const named = ["mod10", "Mod9", "émile", "Emma"].map((name) => installedMod({ key: name, name }));
        expect(keys(shownMods(named, "all", "", { key: "name", direction: "asc" }, new Map()))).toEqual([
            "émile",
            "Emma",
            "Mod9",
            "mod10",
        ]);
    });

    it("orders by status: errors, problems, disabled, active", () => {
        const list = [
            installedMod({ key: "on" }),
            installedMod({ key: "off", isActive: false }),
            installedMod({ key: "bad", error: "x" }),
            installedMod({ key: "dup", loadError: "x" }),
        ];
        expect(keys(shownMods(list, "all", "", { key: "status", direction: "asc" }, new Map()))).toEqual([
            "bad",
            "dup",
            "off",
            "on",
        ]);
    });

    it("flips the direction on the current column and starts another ascending", () => {
        expect(nextSort({ key: "name", direction: "asc" }, "name")).toEqual({ key: "name", direction: "desc" });
        expect(nextSort({ key: "name", direction: "desc" }, "side")).toEqual({ key: "side", direction: "asc" });
    });

    it("filters by status", () => {
        const list = [
            installedMod({ key: "on" }),
            installedMod({ key: "off", isActive: false }),
            installedMod({ key: "bad", error: "x", isActive: false }),
            installedMod({ key: "b" }),
        ];
        const filtered = (filter: Parameters<typeof shownMods>[1]) =>
            keys(shownMods(list, filter, "", { key: "name", direction: "asc" }, summaries));
        expect(filtered("active")).toEqual(["b", "on"]);
        expect(filtered("disabled")).toEqual(["bad", "off"]);
        expect(filtered("problems")).toEqual(["bad"]);
        expect(filtered("updates")).toEqual(["b"]);
    });
});

describe("selecting rows", () => {
    const shown = ["a", "b", "c", "d"];
    const plain = { toggle: false, range: false };

    it("keeps keys that a later filter hides", () => {
        let selection = clickSelection(NO_SELECTION, "a", shown, plain);
        selection = clickSelection(selection, "c", shown, { toggle: false, range: true });
        expect([...selection.keys]).toEqual(["a", "b", "c"]);
        // Filtered to one row: a ctrl-click there adds to the three.
        selection = clickSelection(selection, "x", ["x"], { toggle: true, range: false });
        expect([...selection.keys].sort()).toEqual(["a", "b", "c", "x"]);
    });

    it("acts as a plain click when the anchor is not shown", () => {
        const selection = clickSelection({ keys: new Set(["z"]), anchor: "z" }, "b", shown, { toggle: false, range: true });
        expect([...selection.keys]).toEqual(["b"]);
    });

    it("adds a range with ctrl and shift, and toggles with ctrl", () => {
        let selection = clickSelection(NO_SELECTION, "d", shown, plain);
        selection = clickSelection(selection, "a", shown, { toggle: true, range: false });
        selection = clickSelection(selection, "b", shown, { toggle: true, range: true });
        expect([...selection.keys].sort()).toEqual(["a", "b", "d"]);
        selection = clickSelection(selection, "d", shown, { toggle: true, range: false });
        expect([...selection.keys].sort()).toEqual(["a", "b"]);
        expect(selectAll(shown, "a").keys.size).toBe(4);
    });
});
