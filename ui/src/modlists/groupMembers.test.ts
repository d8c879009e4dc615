import { describe, expect, it } from "vitest";
import { groupChoices, initialMembers, toggledMember } from "./groupMembers";
import { storedList } from "./testLists";

describe("group members", () => {
    const a = storedList({ name: "a", mods: [{ modId: "x", version: null, isActive: true }] });
    const b = storedList({ name: "b", kind: "backup", id: "Backups/b.json" });
    const group = storedList({
        name: "g",
        kind: "group",
        group: {
            members: [
                { reference: "gone.json", id: null, name: "gone", missing: true },
                { reference: "a.json", id: a.id, name: "a", missing: false },
            ],
            conflicts: [],
        },
    });
    const lists = [a, b, group];

    it("lists a missing member under its reference, then the lists that are not groups", () => {
        expect(groupChoices(lists, group)).toEqual([
            { value: "gone.json", name: "gone", detail: "missing file" },
            { value: a.id, name: "a", detail: "Modlist · 1 mod" },
            { value: b.id, name: "b", detail: "Backup · 0 mods" },
        ]);
        expect(initialMembers(lists, group, [])).toEqual(["gone.json", a.id]);
        expect(initialMembers(lists, null, [b.id])).toEqual([b.id]);
    });

    it("appends on tick and removes on untick", () => {
        expect(toggledMember(["x"], "y")).toEqual(["x", "y"]);
        expect(toggledMember(["x", "y"], "x")).toEqual(["y"]);
    });
});
