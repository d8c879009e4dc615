import { describe, expect, it } from "vitest";
import type { MatchStatus, VersionDifference } from "../bindings";
import { playDecision, playLabel } from "./playDecision";
import { testLaunch, testList, testWorld } from "./testWorlds";
import { worldCardContent } from "./worldCard";
import { copyRows, deleteQuestion, restoreQuestion } from "./worldCopies";
import { differenceText, lastPlayedText, linkedListOf, matchesSearch, unmatchedModsText } from "./worldTexts";

function differences(older: number, newer: number): VersionDifference[] {
    const one = (isOlder: boolean, index: number): VersionDifference => ({
        modId: `mod${index}`,
        name: `Mod ${index}`,
        used: "1.0.0",
        listed: "1.1.0",
        older: isOlder,
    });
    return [...Array.from({ length: older }, (_, i) => one(true, i)), ...Array.from({ length: newer }, (_, i) => one(false, older + i))];
}

describe("difference text", () => {
    const cases: [MatchStatus, number, number, string | null][] = [
        ["exact", 0, 0, null],
        ["olderVersions", 1, 0, "older versions of 1 mod"],
        ["olderVersions", 3, 0, "older versions of 3 mods"],
        ["newerVersions", 0, 1, "newer versions of 1 mod"],
        ["newerVersions", 0, 2, "newer versions of 2 mods"],
        ["mixedVersions", 2, 1, "2 older and 1 newer mod versions"],
        ["mixedVersions", 1, 0, "1 older and 0 newer mod version"],
    ];
    it.each(cases)("%s with %i older and %i newer", (status, older, newer, text) => {
        expect(differenceText({ modlistId: "l", name: "L", status, differences: differences(older, newer) })).toBe(text);
    });
});

describe("play decision", () => {
    const lists = [
        testList({ id: "active.json", name: "Active", active: true }),
        testList({ id: "stale.json", name: "Stale" }),
        testList({ id: "backup.json", name: "Before", kind: "backup" }),
        testList({ id: "group.json", name: "Group", kind: "group" }),
    ];
    const cases: [string, string | null, boolean, string, boolean | null, boolean | null, string][] = [
        ["no link", null, true, "launch", null, null, "Play"],
        ["a missing list", "gone.json", true, "launch", null, null, "Play"],
        ["an active list", "active.json", true, "launch", null, null, "Play"],
        ["a list needing changes, Quick switch on", "stale.json", true, "switchFirst", true, true, "Switch mods and play"],
        ["a list needing changes, Quick switch off", "stale.json", false, "switchFirst", true, false, "Switch mods and play"],
        ["a group needing changes, Quick switch on", "group.json", true, "switchFirst", true, true, "Switch mods and play"],
        ["a backup list, never quick", "backup.json", true, "switchFirst", false, false, "Switch mods and play"],
    ];
    it.each(cases)("with %s", (_name, link, quickOn, kind, quickSwitch, startAtOnce, label) => {
        const linked = linkedListOf(testWorld({ linkedModlist: link }), lists);
        const decision = playDecision(linked, quickOn);
        expect(decision.kind).toBe(kind);
        if (decision.kind === "switchFirst") {
            expect([decision.quickSwitch, decision.startAtOnce]).toEqual([quickSwitch, startAtOnce]);
            expect(decision.list.id).toBe(link);
        }
        expect(playLabel(linked, false)).toBe(label);
    });

    it("knows no link until the stored lists are loaded", () => {
        expect(linkedListOf(testWorld({ linkedModlist: "stale.json" }), undefined)).toEqual({ kind: "none" });
    });
});

describe("search", () => {
    const world = testWorld({
        name: "Northern Fjord",
        linkedModlist: "stale.json",
        launches: [testLaunch({ matched: { modlistId: "x", name: "Hardcore Pack", status: "exact", differences: [] } })],
    });
    const linked = linkedListOf(world, [testList({ id: "stale.json", name: "Farming Plus" })]);
    it.each([
        ["", true],
        ["fjord", true],
        ["  FJORD   farming ", true],
        ["hardcore northern", true],
        ["fjord desert", false],
    ])("%j finds it: %s", (search, found) => expect(matchesSearch(world, linked, search)).toBe(found));
});

describe("launch texts", () => {
    it("names the mod count of an unmatched launch", () => {
        const mod = { modId: "a", name: "A", version: "1" };
        expect(unmatchedModsText([])).toBe("No mods");
        expect(unmatchedModsText([mod])).toBe("1 mod, not a saved modlist");
        expect(lastPlayedText(testWorld({ launches: [testLaunch({ mods: [mod, mod] })] }))).toBe("Last played with 2 mods");
        expect(lastPlayedText(testWorld())).toBe("Not played since the manager started tracking");
    });
});

describe("copies table", () => {
    const world = testWorld({
        backups: [{ file: "2026-12-01.vcdbs", createdMs: 1_764_590_400_000, sizeBytes: 2048, sourceModifiedMs: null }],
        hasBeforeRestore: true,
    });

    it("ends with the copy from before the last restore", () => {
        const rows = copyRows(world);
        expect(rows.map((row) => [row.file, row.restoreLabel])).toEqual([
            ["2026-12-01.vcdbs", "Restore…"],
            ["before-restore.vcdbs", "Undo restore…"],
        ]);
        expect(rows[1]!.label).toBe("Before your last restore");
    });

    it("asks about the moment of each copy", () => {
        const [copy, before] = copyRows(world);
        expect(restoreQuestion(world, copy!)).toMatch(/^Put back "Fjord" as it was on .+\?\n\nThe world as it is now is kept, so you can undo this\.$/);
        expect(restoreQuestion(world, before!)).toBe(
            'Put back "Fjord" as it was before your last restore?\n\nThe world as it is now is kept, so you can undo this.',
        );
        expect(deleteQuestion(world, before!)).toBe('Delete the copy of "Fjord" from before your last restore? This can\'t be undone.');
    });

    it("has no rows without copies", () => {
        expect(copyRows(testWorld())).toEqual([]);
    });
});

describe("world card", () => {
    const match = (status: MatchStatus, older: number, newer: number) => ({
        modlistId: "farming.json",
        name: "Farming",
        status,
        differences: differences(older, newer),
    });

    it("shows the badges of an active list and of a launch with other versions, newer ones too", () => {
        const world = testWorld({ linkedModlist: "farming.json", launches: [testLaunch({ matched: match("newerVersions", 0, 2) })] });
        const linked = linkedListOf(world, [testList({ active: true, icon: "tree", iconColor: "moss" })]);
        const content = worldCardContent(world, linked, Date.now());
        expect(content.badges).toEqual([
            { label: "Ready", tooltip: "Your mods match the linked modlist" },
            { label: "Older versions", tooltip: "newer versions of 2 mods" },
        ]);
        expect([content.icon, content.color]).toEqual(["tree", "moss"]);
        expect(content.rows.slice(0, 2)).toEqual(["Linked to Farming", "Last played with Farming"]);
    });

    it("keeps the globe and no badge for a list that is gone and an exact launch", () => {
        const world = testWorld({ linkedModlist: "gone.json", launches: [testLaunch({ matched: match("exact", 0, 0) })] });
        const content = worldCardContent(world, linkedListOf(world, []), Date.now());
        expect(content.badges).toEqual([]);
        expect([content.icon, content.color]).toEqual([null, null]);
        expect(content.rows[0]).toBe("Linked modlist is gone");
        expect(content.facts).toEqual(["No backups"]);
    });
});
