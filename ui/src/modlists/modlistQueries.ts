// The queries of the modlist screens: the stored lists, the save dialog's defaults, a load
// preview and the cards of a list's mods. Keys and settings come from the cache module; a failed
// command becomes a thrown error with the command's message.

import { queryOptions } from "@tanstack/react-query";
import { commandBindings, unwrapResult, type LoadMode, type ModlistSource } from "../bindings";
import { cacheConditions, cacheKeys, cacheSettings } from "../app/queryCache";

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

export const modCardsQuery = (modIds: readonly string[]) =>
    queryOptions({
        queryKey: cacheKeys.modlistModCards(modIds),
        queryFn: () => unwrapResult(commandBindings.modlistModCards([...modIds], true)),
        enabled: cacheConditions.modlistModCards(modIds),
        ...cacheSettings.modlistModCards,
    });
