// The changing commands of the installed mods page as mutations, each with its effect on the
// cache: switching and deleting run in the mod-list group's serial scope (switching shows the
// expected list at once and puts the old one back on failure); Mod DB lookups write their reply
// into every `moddb` entry; updates, dependency fixes and preference changes replace and
// invalidate what they change. Failures are toasts here, titled as the page titles them.

import { useMutation, useQueryClient } from "@tanstack/react-query";
import {
    commandBindings,
    unwrapResult,
    type DependencyFixReport,
    type LookupMode,
    type PreferencesPatch,
    type UpdateReport,
    type UpdateRequest,
} from "../bindings";
import { cacheEffects, MOD_LIST_MUTATION_SCOPE, type ModListSnapshot } from "../app/queryCache";
import { errorMessage } from "../lib/errorMessage";
import { preferencesPatch } from "../lib/preferencesPatch";
import { toast } from "../lib/toast";

function showFailure(failure: unknown): void {
    toast.error(errorMessage(failure) || "Could not complete this action.");
}

export interface SwitchRequest {
    keys: string[];
    active: boolean;
}

export function useSwitchMods() {
    const client = useQueryClient();
    return useMutation<unknown, unknown, SwitchRequest, ModListSnapshot>({
        scope: MOD_LIST_MUTATION_SCOPE,
        mutationFn: ({ keys, active }) => unwrapResult(commandBindings.setModsActive(keys, active)),
        onMutate: ({ keys, active }) => cacheEffects.modActivityChanging(client, keys, active),
        onError: (failure, _request, snapshot) => {
            cacheEffects.modActivityFailed(client, snapshot);
            showFailure(failure);
        },
        onSuccess: (list) => cacheEffects.modListChanged(client, list),
    });
}

export function useDeleteMods() {
    const client = useQueryClient();
    return useMutation<unknown, unknown, string[]>({
        scope: MOD_LIST_MUTATION_SCOPE,
        mutationFn: (keys) => unwrapResult(commandBindings.deleteMods(keys)),
        onError: showFailure,
        onSuccess: (list) => cacheEffects.modListChanged(client, list),
    });
}

export function useModDbLookup() {
    const client = useQueryClient();
    return useMutation({
        mutationFn: (mode: LookupMode) => {
            cacheEffects.modDbLookupStarting(client, mode);
            return unwrapResult(commandBindings.moddbStatus(mode));
        },
        onSuccess: (status) => cacheEffects.modDbLookupAnswered(client, status),
    });
}

/** `update_mods`; `onEnded` runs when the call ends, either way, with the requested keys. */
export function useUpdateMods(onEnded: (keys: readonly string[]) => void) {
    const client = useQueryClient();
    return useMutation<UpdateReport, unknown, UpdateRequest[]>({
        mutationFn: (requests) => unwrapResult(commandBindings.updateMods(requests)),
        onError: showFailure,
        onSettled: (report, _failure, requests) => {
            cacheEffects.modsUpdated(client, report);
            onEnded(requests.map((request) => request.key));
        },
    });
}

export function useFixDependencies(onEnded: (key: string) => void) {
    const client = useQueryClient();
    return useMutation<DependencyFixReport, unknown, string>({
        mutationFn: (key) => unwrapResult(commandBindings.fixDependencies(key)),
        onError: showFailure,
        onSuccess: (report) => cacheEffects.dependenciesFixed(client, report),
        onSettled: (_report, _failure, key) => onEnded(key),
    });
}

/** `update_preferences` with every field not given sent as null. */
export function useUpdatePreferences() {
    const client = useQueryClient();
    return useMutation({
        mutationFn: (patch: Partial<PreferencesPatch>) =>
            unwrapResult(commandBindings.updatePreferences(preferencesPatch(patch))),
        onError: showFailure,
        onSuccess: (environment) => cacheEffects.preferencesUpdated(client, environment),
    });
}

/** `reveal_mod` and `open_mod_website`: a failure is a toast and is also given back. */
export async function runModCommand(run: () => Promise<unknown>): Promise<string | null> {
    try {
        await run();
        return null;
    } catch (failure) {
        showFailure(failure);
        return errorMessage(failure) || "Could not complete this action.";
    }
}

export const revealMod = (key: string) => runModCommand(() => unwrapResult(commandBindings.revealMod(key)));
export const openModWebsite = (key: string) =>
    runModCommand(() => unwrapResult(commandBindings.openModWebsite(key)));
export const openUrl = (url: string) => runModCommand(() => unwrapResult(commandBindings.openUrl(url)));
