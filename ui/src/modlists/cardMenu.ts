// The context menus of the Modlists page's cards: "Actions for {name}" for one list, "Selected
// modlist actions" for several.

import type { ModlistSummary } from "../bindings";
import type { MenuGroupInput } from "../lib/menuModel";
import { isSavedModlist } from "./cardContent";
import { hasServerCommands } from "./listTexts";
import { switchKind, type ModlistActions } from "./pageActions";

export function oneListMenu(list: ModlistSummary, actions: ModlistActions): MenuGroupInput[] {
    const { busy, publishing } = actions;
    const unusable = busy || !!list.error;
    const publishBlocked = busy || publishing.blockedReason !== null;
    const how = switchKind(list, actions.quickSwitchOn);
    const switchItem = how && {
        label: how === "quick" ? "Quick switch" : "Switch to this…",
        disabled: unusable,
        run: () => actions.load(list, how),
    };
    return [
        [
            switchItem,
            { label: "Load…", disabled: unusable, run: () => actions.load(list, "load") },
            isSavedModlist(list) && {
                label: "Update with enabled mods…",
                disabled: busy,
                run: () => actions.updateWithEnabled(list),
            },
            list.kind === "group" && { label: "Edit group…", disabled: busy, run: () => actions.editGroup(list) },
            !list.subscription && { label: "Change icon…", disabled: unusable, run: () => actions.changeIcon(list) },
        ],
        list.published
            ? [
                  list.published.changed && {
                      label: "Publish changes",
                      disabled: publishBlocked,
                      run: () => publishing.publish(list),
                  },
                  { label: "Edit online details…", disabled: publishBlocked, run: () => publishing.editDetails(list) },
                  {
                      label: "Unpublish…",
                      disabled: publishBlocked,
                      run: () => void publishing.unpublish(list, "confirm"),
                  },
              ]
            : [isSavedModlist(list) && { label: "Publish", disabled: publishBlocked, run: () => publishing.publish(list) }],
        [
            { label: "Export JSON…", disabled: unusable, run: () => actions.exportList(list, "json") },
            { label: "Export PDF…", disabled: unusable, run: () => actions.exportList(list, "pdf") },
            hasServerCommands(list.mods) && { label: "Copy server commands", run: () => actions.copyServerCommands(list) },
        ],
        [{ label: "Delete…", danger: true, disabled: busy, run: () => actions.remove([list]) }],
    ];
}

export function severalListsMenu(lists: readonly ModlistSummary[], actions: ModlistActions): MenuGroupInput[] {
    return [
        [
            {
                label: "New group from these…",
                disabled: lists.every((list) => list.kind === "group"),
                run: () => actions.newGroup(lists),
            },
            { label: "Delete selected…", danger: true, disabled: actions.busy, run: () => actions.remove(lists) },
        ],
    ];
}
