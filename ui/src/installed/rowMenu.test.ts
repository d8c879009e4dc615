import { describe, expect, it } from "vitest";
import { normalizeMenuGroups } from "../lib/menuModel";
import { installedMod, modDbSummary, offer } from "../test/installedMods";
import { deleteQuestion } from "./deleteQuestion";
import { rowMenuGroups, rowMenuLabel, type RowMenuActions } from "./rowMenu";

const noop = () => undefined;
const actions = (fields: Partial<RowMenuActions> = {}): RowMenuActions => ({
    busy: false,
    summaries: new Map(),
    canEditConfig: true,
    switchMods: noop,
    update: noop,
    reveal: noop,
    openWebsite: noop,
    editConfig: noop,
    copyPaths: noop,
    remove: noop,
    ...fields,
});
const labels = (mods: Parameters<typeof rowMenuGroups>[0], fields?: Partial<RowMenuActions>) =>
    normalizeMenuGroups(rowMenuGroups(mods, actions(fields))).map((group) => group.map((item) => item.label));

describe("the row menu", () => {
    it("offers neither Enable nor Disable for code mods", () => {
        const code = installedMod({ key: "c", sourceKind: "sourceCode", error: "x" });
        expect(labels([code])).toEqual([["Show in folder", "Edit config…", "Copy file path"], ["Delete…"]]);
        expect(labels([installedMod({ key: "d", sourceKind: "assembly", modId: "" })])[0]).toEqual([
            "Show in folder",
            "Copy file path",
        ]);
    });

    it("acts on several mods with the selection's wording", () => {
        const mods = [
            installedMod({ key: "a", website: "https://a" }),
            installedMod({ key: "b", isActive: false }),
        ];
        const summaries = new Map([["a", modDbSummary({ update: offer("2") })]]);
        expect(labels(mods, { summaries })).toEqual([
            ["Enable selected", "Disable selected", "Update selected…"],
            ["Copy file paths"],
            ["Delete selected…"],
        ]);
        expect(rowMenuLabel(mods)).toBe("Selected mod actions");
        expect(rowMenuLabel([mods[0]!])).toBe("Actions for a");
    });

    it("disables the changing items while busy", () => {
        const groups = normalizeMenuGroups(rowMenuGroups([installedMod({ key: "a" })], actions({ busy: true })));
        expect(groups.flat().filter((item) => item.disabled).map((item) => item.label)).toEqual(["Disable", "Delete…"]);
    });
});

describe("the delete question", () => {
    it.each([
        [["Carts"], "linux", 'Move "Carts" to the Trash?'],
        [["A", "B", "C"], "windows", "Move 3 mods to the Recycle Bin?"],
        [["A", "B"], "macos", "Move 2 mods to the Trash?"],
    ] as const)("%j on %s", (names, os, question) => {
        expect(deleteQuestion(names, os)).toBe(question);
    });
});
