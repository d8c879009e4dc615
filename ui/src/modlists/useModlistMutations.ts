// The changing modlist commands as mutations, each with its effect on the cache: the ones that
// return one stored list put it in place and read the lists again, a delete replaces the lists,
// the cloud-follow calls invalidate the cloud entries. Failures are error toasts unless the
// caller handles them itself.

import { useMutation, useQueryClient } from "@tanstack/react-query";
import {
    commandBindings,
    unwrapResult,
    type ExportFormat,
    type ModlistSummary,
    type SaveGroupRequest,
    type SaveModlistRequest,
    type SaveResult,
} from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";

export function showFailure(failure: unknown): void {
    toast.error(errorMessage(failure) || "Could not complete this action.");
}

export function useSaveModlist() {
    const client = useQueryClient();
    return useMutation<SaveResult, unknown, SaveModlistRequest>({
        mutationFn: (request) => unwrapResult(commandBindings.saveModlist(request)),
        onError: showFailure,
        onSuccess: (result) => cacheEffects.storedListSaved(client, result.saved),
    });
}

/** A command that answers with one stored list, merged into the cached lists. */
function useStoredListMutation<A>(call: (args: A) => Promise<ModlistSummary>) {
    const client = useQueryClient();
    return useMutation<ModlistSummary, unknown, A>({
        mutationFn: call,
        onError: showFailure,
        onSuccess: (summary) => cacheEffects.storedListSaved(client, summary),
    });
}

export const useSaveGroup = () =>
    useStoredListMutation((request: SaveGroupRequest) => unwrapResult(commandBindings.saveModlistGroup(request)));

export const useResolveConflict = () =>
    useStoredListMutation((args: { id: string; modId: string; reference: string }) =>
        unwrapResult(commandBindings.resolveGroupConflict(args.id, args.modId, args.reference)),
    );

export const useUpdateWithEnabled = () =>
    useStoredListMutation((id: string) => unwrapResult(commandBindings.updateModlistMods(id)));

export const useSetIcon = () =>
    useStoredListMutation((args: { id: string; icon: string | null; color: string | null }) =>
        unwrapResult(commandBindings.setModlistIcon(args.id, args.icon, args.color)),
    );

export const useImportModlist = () =>
    useStoredListMutation((path: string) => unwrapResult(commandBindings.importModlist(path, false)));

export function useExportModlist() {
    return useMutation<null, unknown, { id: string; path: string; format: ExportFormat }>({
        mutationFn: ({ id, path, format }) => unwrapResult(commandBindings.exportModlist(id, path, format)),
        onError: showFailure,
        onSuccess: (_none, { path }) => {
            toast.success(`Exported to ${path}`);
        },
    });
}

export function useDeleteModlists() {
    const client = useQueryClient();
    return useMutation<ModlistSummary[], unknown, string[]>({
        mutationFn: (ids) => unwrapResult(commandBindings.deleteModlists(ids)),
        onError: showFailure,
        onSuccess: (lists) => cacheEffects.storedListsDeleted(client, lists),
    });
}

/** "Get the update" and "Stop following": the cloud group's invalidations, either way. */
function useFollowMutation(call: (id: string) => Promise<ModlistSummary>) {
    const client = useQueryClient();
    return useMutation<ModlistSummary, unknown, string>({
        mutationFn: call,
        onError: showFailure,
        onSettled: () => cacheEffects.cloudChanged(client),
    });
}

export const useSyncSubscription = () =>
    useFollowMutation((id) => unwrapResult(commandBindings.syncSubscription(id)));

export const useUnsubscribe = () => useFollowMutation((id) => unwrapResult(commandBindings.unsubscribe(id)));
