import { describe, expect, it } from "vitest";
import type { ApplyReport, ModlistPreview } from "../bindings";
import { barValue, initialMode, planLines, quickSwitchToast, reportSummary } from "./loadTexts";

const preview = (fields: Partial<ModlistPreview["plan"]> = {}, configFiles: string[] = []): ModlistPreview => ({
    name: "L",
    kind: "modlist",
    modCount: 3,
    hasVersions: true,
    hasStatus: false,
    plan: { install: [], changeVersion: [], remove: [], states: [], disabledEntries: null, skipped: [], toggles: 0, ...fields },
    fromLibrary: 0,
    toDownload: 0,
    configFiles,
    conflicts: [],
});
const install = (modId: string) => ({ modId, version: null });
const ref = (modId: string) => ({ key: modId, modId, name: modId });
const change = (modId: string) => ({ key: modId, modId, name: modId, from: null, to: "2" });

const report = (fields: Partial<ApplyReport> = {}): ApplyReport => ({
    installed: 0,
    changed: 0,
    removed: 0,
    toLibrary: 0,
    toggled: 0,
    configsWritten: 0,
    failures: [],
    skipped: [],
    cancelled: false,
    backupId: null,
    list: null,
    ...fields,
});

describe("plan lines", () => {
    it.each([
        [preview(), true, []],
        [
            preview({ install: [install("a")], changeVersion: [change("b")], remove: [ref("c")], toggles: 1 }),
            true,
            ["Install 1 missing mod", "Switch 1 mod to another version", "Remove 1 mod not in the list", "Turn 1 mod on or off"],
        ],
        [
            preview({ install: [install("a"), install("b")], remove: [ref("c"), ref("d")], toggles: 3, disabledEntries: [] }),
            true,
            ["Install 2 missing mods", "Remove 2 mods not in the list", "Turn 3 mods on or off", "Set which mods are disabled"],
        ],
        [preview({}, ["a.json"]), true, ["Overwrite 1 config file"]],
        [preview({}, ["a.json", "b.json"]), false, []],
    ])("%#", (shown, useConfigs, lines) => {
        expect(planLines(shown, useConfigs)).toEqual(lines);
    });
});

describe("progress bar", () => {
    it.each([
        [null, null, null],
        [{ step: 2, total: 3 }, 50, (1 + 0.5) / 3],
        [{ step: 1, total: 4 }, null, 0],
        [{ step: 3, total: 3 }, 100, 1],
        [{ step: 5, total: 3 }, 90, 1],
    ])("%j at %j", (progress, percent, value) => {
        expect(barValue(progress, percent)).toBe(value);
    });
});

describe("report", () => {
    it.each([
        [report(), "linux", "Nothing needed to change."],
        [
            report({ installed: 2, changed: 1, removed: 3, toLibrary: 1, toggled: 4, configsWritten: 1 }),
            "linux",
            "Done: installed 2, changed the version of 1, moved 1 to your mod library, moved 2 to the Trash, switched 4 on or off, wrote 1 config file.",
        ],
        [report({ removed: 1, configsWritten: 2 }), "windows", "Done: moved 1 to the Recycle Bin, wrote 2 config files."],
    ] as const)("%#", (shown, os, text) => {
        expect(reportSummary(shown, os)).toBe(text);
    });

    it("opens a stored list in Switch and a file or online list in Add", () => {
        expect(initialMode("group")).toBe("replace");
        expect(initialMode(null)).toBe("add");
        expect(initialMode(null, "statesOnly")).toBe("statesOnly");
    });
});

describe("Quick switch toast", () => {
    it.each([
        [null, { kind: "success", message: 'Your mods already match "Mine".' }],
        [report({ installed: 3 }), { kind: "success", message: 'Switched to "Mine".' }],
        [
            report({ failures: ["a", "b", "c", "d", "e", "f"] }),
            {
                kind: "warning",
                message: 'Switched to "Mine". Couldn\'t load: a, b, c, d, e and 1 more.',
                title: "Quick switch finished with problems",
            },
        ],
        [
            report({ removed: 3, toLibrary: 2 }),
            { kind: "warning", message: 'Switched to "Mine". Moved 1 mod to the Trash.', title: "Quick switch finished with problems" },
        ],
        [
            report({ skipped: ["x"], removed: 2 }),
            {
                kind: "warning",
                message: 'Switched to "Mine". Left as they are: x. Moved 2 mods to the Trash.',
                title: "Quick switch finished with problems",
            },
        ],
        [report({ removed: 2, toLibrary: 2 }), { kind: "success", message: 'Switched to "Mine".' }],
    ])("%#", (shown, expected) => {
        expect(quickSwitchToast("Mine", shown, "linux")).toEqual(expected);
    });
});
