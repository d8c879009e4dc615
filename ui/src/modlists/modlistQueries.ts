// The queries of the modlist screens: the stored lists, the save dialog's defaults and a load
// preview. Keys and settings come from the cache module; a failed
// command becomes a thrown error with the command's message.

import { queryOptions } from "@tanstack/react-query";
import { commandBindings, unwrapResult, type LoadMode, type ModlistSource } from "../bindings";
import { cacheKeys, cacheSettings } from "../app/queryCache";

export const modlistsQuery = () =>
    queryOptions({
        queryKey: cacheKeys.modlists(),
        queryFn: () => unwrapResult(commandBindings.listModlists()),
        ...cacheSettings.modlists,
    });

export const saveDefaultsQuery = () =>
    queryOptions({
        queryKey: cacheKeys.modlistSaveDefaults(),
        queryFn: () => unwrapResult(commandBindings.modlistSaveDefaults()),
        ...cacheSettings.modlistSaveDefaults,
    });

export const previewQuery = (source: ModlistSource, mode: LoadMode, enabled = true) =>
    queryOptions({
        queryKey: cacheKeys.modlistPreview(source, mode),
        queryFn: () => unwrapResult(commandBindings.previewModlist(source, mode)),
        enabled,
        retry: false,
        ...cacheSettings.modlistPreview,
    });
