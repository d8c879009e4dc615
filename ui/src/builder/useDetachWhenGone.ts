// When the saved list the draft edits is no longer among the editable lists (deleted, or turned
// into something the builder cannot edit), the draft becomes a new list with the same name and
// mods. Only a settled answer counts: not while the lists load or are read again.

import { useEffect } from "react";
import type { ModlistSummary } from "../bindings";

export function useDetachWhenGone(
    sourceId: string | null,
    lists: readonly ModlistSummary[] | undefined,
    settled: boolean,
    detach: () => void,
): void {
    const gone = sourceId !== null && settled && lists !== undefined && !lists.some((list) => list.id === sourceId);
    useEffect(() => {
        if (gone) detach();
    }, [gone, detach]);
}
