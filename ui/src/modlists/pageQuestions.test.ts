import { describe, expect, it } from "vitest";
import { exportFileName, hasServerCommands, serverCommands } from "./listTexts";
import { matchesSearch, pageSections } from "./listOrder";
import { deleteQuestion, updateQuestion } from "./pageQuestions";
import { storedList } from "./testLists";

const published = { registryId: "r", revision: 1, changed: false };

describe("delete question", () => {
    it.each([
        [[storedList({ name: "a" })], "linux", 'Move "a" to the Trash?', "Delete"],
        [[storedList({ name: "a" }), storedList({ name: "b" })], "windows", "Move 2 items to the Recycle Bin?", "Delete"],
        [
            [storedList({ name: "a" }), storedList({ name: "b", published })],
            "linux",
            'Move 2 items to the Trash? "b" is unpublished first. Followers keep their copies.',
            "Unpublish and delete",
        ],
        [
            [storedList({ name: "a", published }), storedList({ name: "b", published })],
            "linux",
            'Move 2 items to the Trash? "a", "b" are unpublished first. Followers keep their copies.',
            "Unpublish and delete",
        ],
    ] as const)("%#", (lists, os, message, okLabel) => {
        expect(deleteQuestion(lists, os)).toEqual({ message, title: "Delete", okLabel });
    });

    it("names followers of a published list in the update question", () => {
        expect(updateQuestion(storedList({ name: "a" }), null)).toBe('Replace the mods in "a" with your enabled mods?');
        expect(updateQuestion(storedList({ name: "a", published }), 1)).toBe(
            'Replace the mods in "a" with your enabled mods? The changes are published to your 1 follower.',
        );
        expect(updateQuestion(storedList({ name: "a", published }), 0)).toBe(
            'Replace the mods in "a" with your enabled mods? The changes are published.',
        );
    });
});

describe("export names", () => {
    it.each([
        ["a/b:c", "json", "a_b_c.json"],
        ['<x>|"y"?*\\z', "pdf", "_x___y____z.pdf"],
        ["Plain name", "pdf", "Plain name.pdf"],
    ] as const)("%s", (name, format, file) => expect(exportFileName(name, format)).toBe(file));
});

describe("server commands", () => {
    const mod = (modId: string, version: string | null) => ({ modId, version, isActive: true });
    it("keeps list order, leaves out mods without a version and skips hostile ids and versions", () => {
        const mods = [
            mod("carts", "1.2.0"),
            mod("noversion", null),
            mod("evil\n/op me", "1.0.0"),
            mod("tab\tbed", "1.0.0"),
            mod("bell\u0007", "1"),
            mod("fine", "2.0.0 /kick x"),
            mod("barrels", "0.9.1"),
        ];
        expect(serverCommands(mods)).toBe("/moddb install carts@1.2.0\n/moddb install barrels@0.9.1");
        expect(hasServerCommands([mod("a", null)])).toBe(false);
    });
});

describe("search and sections", () => {
    const lists = [
        storedList({ name: "zeta", mods: [{ modId: "CartsMod", version: null, isActive: true }] }),
        storedList({ name: "Alpha", description: "For friends" }),
        storedList({ name: "mid", published }),
        storedList({ name: "b2", kind: "backup", id: "Backups/b2.json" }),
        storedList({ name: "b1", kind: "backup", id: "Backups/b1.json", uploader: "Tyron" }),
    ];
    it.each([
        ["", ["mid", "Alpha", "zeta"], ["b2", "b1"]],
        ["  carts ", ["zeta"], []],
        ["FRIENDS", ["Alpha"], []],
        ["tyron", [], ["b1"]],
        ["nothing", [], []],
    ])("%j", (search, saved, backups) => {
        const sections = pageSections(lists, search);
        expect(sections.saved.map((list) => list.name)).toEqual(saved);
        expect(sections.backups.map((list) => list.name)).toEqual(backups);
    });
    it("matches everything for blank text", () => expect(matchesSearch(lists[0]!, "   ")).toBe(true));
});
