import { describe, expect, it } from "vitest";
import type { ModlistSummary } from "../bindings";
import { normalizeMenuGroups } from "../lib/menuModel";
import { oneListMenu, severalListsMenu } from "./cardMenu";
import type { ModlistActions } from "./pageActions";
import { NO_STATUS_REASON, standInPublishing } from "./publishing";
import { storedList } from "./testLists";

const actions = (fields: Partial<ModlistActions> = {}): ModlistActions => {
    const nothing = () => {};
    return {
        busy: false,
        importing: false,
        quickSwitchOn: false,
        publishing: standInPublishing(false),
        load: nothing,
        updateWithEnabled: nothing,
        editGroup: nothing,
        newGroup: nothing,
        changeIcon: nothing,
        exportList: nothing,
        copyServerCommands: nothing,
        remove: nothing,
        resolveConflict: nothing,
        sync: nothing,
        unfollow: nothing,
        show: nothing,
        clearSelection: nothing,
        ...fields,
    };
};
const labels = (list: ModlistSummary, given = actions()) =>
    normalizeMenuGroups(oneListMenu(list, given)).map((group) =>
        group.map((item) => `${item.label}${item.disabled ? " (off)" : ""}`),
    );
const versioned = [{ modId: "carts", version: "1.0.0", isActive: true }];
const subscription = { registryId: "r", syncedRevision: 1, remoteRevision: 1, updateAvailable: false, sourceGone: false };

describe("card menus", () => {
    it.each<[string, ModlistSummary, ModlistActions, string[][]]>([
        [
            "a saved modlist with versions",
            storedList({ name: "a", mods: versioned }),
            actions(),
            [
                ["Switch to this…", "Load…", "Update with enabled mods…", "Change icon…"],
                ["Publish (off)"],
                ["Export JSON…", "Export PDF…", "Copy server commands"],
                ["Delete…"],
            ],
        ],
        [
            "a group with Quick switch on",
            storedList({ name: "g", kind: "group" }),
            actions({ quickSwitchOn: true }),
            [["Quick switch", "Load…", "Edit group…", "Change icon…"], ["Export JSON…", "Export PDF…"], ["Delete…"]],
        ],
        [
            "an active group with Quick switch on",
            storedList({ name: "g", kind: "group", active: true }),
            actions({ quickSwitchOn: true }),
            [["Load…", "Edit group…", "Change icon…"], ["Export JSON…", "Export PDF…"], ["Delete…"]],
        ],
        [
            "a backup with Quick switch on",
            storedList({ name: "b", kind: "backup" }),
            actions({ quickSwitchOn: true }),
            [["Switch to this…", "Load…", "Change icon…"], ["Export JSON…", "Export PDF…"], ["Delete…"]],
        ],
        [
            "an active followed list without versions",
            storedList({ name: "f", active: true, subscription }),
            actions(),
            [["Load…"], ["Export JSON…", "Export PDF…"], ["Delete…"]],
        ],
        [
            "an unreadable list while busy",
            storedList({ name: "x", error: "bad" }),
            actions({ busy: true }),
            [["Switch to this… (off)", "Load… (off)", "Change icon… (off)"], ["Export JSON… (off)", "Export PDF… (off)"], ["Delete… (off)"]],
        ],
    ])("%s", (_case, list, given, groups) => {
        expect(labels(list, given)).toEqual(groups);
    });

    it("offers no new group from groups alone, and the stand-in blocks publishing", () => {
        const groups = [storedList({ name: "g", kind: "group" }), storedList({ name: "h", kind: "group" })];
        const items = normalizeMenuGroups(severalListsMenu(groups, actions()))[0]!;
        expect(items.map((item) => [item.label, !!item.disabled])).toEqual([
            ["New group from these…", true],
            ["Delete selected…", false],
        ]);
        expect(standInPublishing(false).blockedReason).toBe(NO_STATUS_REASON);
    });
});
