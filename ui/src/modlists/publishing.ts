// What the Modlists page asks of publishing: whether it is possible right now (the blocked
// reason), whether a publish or unpublish runs, the used slots, a published list's cloud slot,
// and the actions. The community screens supply the controller.

import type { ReactNode } from "react";
import type { CloudSlotView, ModlistSummary } from "../bindings";
import { toast } from "../lib/toast";

export type UnpublishMode = "silent" | "confirm";

export interface PublishingController {
    /** Why publishing is not possible now, or null when it is. */
    blockedReason: string | null;
    busy: boolean;
    usedSlots: number;
    slotOf: (registryId: string) => CloudSlotView | null;
    publish: (list: ModlistSummary) => void;
    /** Resolves true once the list is unpublished. */
    unpublish: (list: ModlistSummary, mode: UnpublishMode) => Promise<boolean>;
    editDetails: (list: ModlistSummary) => void;
    /** The edit dialog, when one is open. */
    dialog: ReactNode;
}

export const OFFLINE_REASON = "Turn off offline mode to publish.";
export const NO_STATUS_REASON = "Checking the cloud…";

function refuse(reason: string): void {
    toast.error(reason, { title: "Can't publish right now" });
}

/** A controller that is always blocked and sends nothing (the page's tests use it). */
export function standInPublishing(offlineMode: boolean): PublishingController {
    const reason = offlineMode ? OFFLINE_REASON : NO_STATUS_REASON;
    return {
        blockedReason: reason,
        busy: false,
        usedSlots: 0,
        slotOf: () => null,
        publish: () => refuse(reason),
        unpublish: async () => {
            refuse(reason);
            return false;
        },
        editDetails: () => refuse(reason),
        dialog: null,
    };
}
