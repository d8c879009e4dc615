// What the builder pane reads and changes through the back end: the saved modlists it can edit
// (`list_modlists` under the `modlists` key) and saving the draft (`save_built_modlist`, then the
// modlist group's cache effects). Page thread only.

import { queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { cacheEffects, cacheKeys, cacheSettings } from "../app/queryCache";
import { commandBindings, unwrapResult, type ModlistSummary } from "../bindings";
import { showFailure } from "../browse/browseQueries";
import { toast } from "../lib/toast";
import type { BuilderState } from "./builderDraft";

export const modlistsQuery = () =>
    queryOptions({
        queryKey: cacheKeys.modlists(),
        queryFn: () => unwrapResult(commandBindings.listModlists()),
        ...cacheSettings.modlists,
    });

const nameOrder = new Intl.Collator(undefined, { sensitivity: "base" });

/** The saved lists the builder can edit: plain modlists, readable, not followed from the community. */
export function editableModlists(lists: readonly ModlistSummary[]): ModlistSummary[] {
    return lists
        .filter((list) => list.kind === "modlist" && list.subscription === null && list.error === null)
        .sort((a, b) => nameOrder.compare(a.name, b.name));
}

/** Saves the draft: a new list, or over the saved list it edits; a failure is an error toast. */
export function useSaveBuiltModlist(onSaved: (summary: ModlistSummary) => void) {
    const client = useQueryClient();
    return useMutation({
        mutationFn: (draft: BuilderState) =>
            unwrapResult(
                commandBindings.saveBuiltModlist({
                    id: draft.sourceId,
                    name: draft.name.trim(),
                    mods: draft.entries.map((entry) => ({ modId: entry.modId, version: entry.version })),
                }),
            ),
        onSuccess: (summary) => {
            cacheEffects.storedListSaved(client, summary);
            onSaved(summary);
            toast.success(`Saved “${summary.name}”.`);
        },
        onError: showFailure,
    });
}
