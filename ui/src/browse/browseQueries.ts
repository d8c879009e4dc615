// The queries and changing commands of the Mod DB browser and the mod window. Keys and settings
// come from the cache module; a failed command becomes a thrown error with its message.

import { queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { commandBindings, unwrapResult, type BrowseQuery } from "../bindings";
import { cacheEffects, cacheKeys, cacheSettings } from "../app/queryCache";
import { useUpdatePreferences } from "../installed/useModActions";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { DEFAULT_QUERY } from "./browseQuery";

export const browseQuery = (query: BrowseQuery, gameVersion: string | null, enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.browse(query, gameVersion),
        queryFn: () => unwrapResult(commandBindings.browseMods(query, gameVersion, false)),
        enabled,
        ...cacheSettings.browse,
    });

export const browseFacetsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.browseFacets(),
        queryFn: () => unwrapResult(commandBindings.browseFacets()),
        enabled,
        ...cacheSettings.browseFacets,
    });

export const thumbnailsQuery = (modIds: string[], enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.browseThumbnails(modIds),
        queryFn: () => unwrapResult(commandBindings.browseThumbnails(modIds)),
        enabled,
        ...cacheSettings.browseThumbnails,
    });

export const cardReportsQuery = (modIds: string[], enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.browseCardReports(modIds),
        queryFn: () => unwrapResult(commandBindings.browseCardReports(modIds)),
        enabled,
        ...cacheSettings.browseCardReports,
    });

export function showFailure(failure: unknown): void {
    toast.error(errorMessage(failure) || "Could not complete this action.");
}

/** The catalogue refresh: the default query, any game version, downloaded anew. */
export function useCatalogueRefresh() {
    const client = useQueryClient();
    return useMutation({
        mutationFn: () => unwrapResult(commandBindings.browseMods(DEFAULT_QUERY, null, true)),
        onError: showFailure,
        onSuccess: () => cacheEffects.catalogueRefreshed(client),
    });
}

/** A favourite toggled through `update_preferences`; a failure is an error toast. */
export function useFavouriteToggle() {
    const preferences = useUpdatePreferences();
    return {
        isPending: preferences.isPending,
        mutate: ({ modId, on }: { modId: string; on: boolean }) =>
            preferences.mutate({ favourite: { modIds: [modId], on } }),
    };
}

export function useInstallMod() {
    const client = useQueryClient();
    return useMutation({
        mutationFn: ({ modId, version }: { modId: string; version: string }) =>
            unwrapResult(commandBindings.installMod(modId, version)),
        onError: showFailure,
        onSuccess: (list) => cacheEffects.modInstalled(client, list),
    });
}

/** `open_url`; a failure is an error toast. */
export async function openLink(url: string): Promise<void> {
    try {
        await unwrapResult(commandBindings.openUrl(url));
    } catch (failure) {
        showFailure(failure);
    }
}
