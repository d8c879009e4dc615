// What the Modlists page offers the parts it draws (card menus, details pane): the actions on
// stored lists and whether the page is busy.

import type { ExportFormat, ModlistSummary } from "../bindings";
import type { PublishingController } from "./publishing";

export type LoadKind = "quick" | "switch" | "load";

/**
 * How a list is switched to from its card menu and its details: Quick switch (when on) for saved
 * modlists and groups, else "Switch to this…"; an active list is already what is installed, so it
 * offers neither.
 */
export function switchKind(list: ModlistSummary, quickSwitchOn: boolean): "quick" | "switch" | null {
    if (list.active) return null;
    return quickSwitchOn && (list.kind === "modlist" || list.kind === "group") ? "quick" : "switch";
}

export interface ModlistActions {
    /** A delete, conflict resolution, export, sync, unsubscribe or update runs, or publishing does. */
    busy: boolean;
    importing: boolean;
    quickSwitchOn: boolean;
    publishing: PublishingController;
    load: (list: ModlistSummary, how: LoadKind) => void;
    updateWithEnabled: (list: ModlistSummary) => void;
    editGroup: (list: ModlistSummary) => void;
    newGroup: (lists: readonly ModlistSummary[]) => void;
    changeIcon: (list: ModlistSummary) => void;
    exportList: (list: ModlistSummary, format: ExportFormat) => void;
    copyServerCommands: (list: ModlistSummary) => void;
    remove: (lists: readonly ModlistSummary[]) => void;
    resolveConflict: (group: ModlistSummary, modId: string, reference: string) => void;
    sync: (list: ModlistSummary) => void;
    unfollow: (list: ModlistSummary) => void;
    /** Shows a stored list: expands its section, clears the search, selects and scrolls to it. */
    show: (id: string) => void;
    clearSelection: () => void;
}
