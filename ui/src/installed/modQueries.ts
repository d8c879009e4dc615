// The queries the installed mods page reads: the installed list, the Mod DB's view of it and one
// mod's Mod DB details. Keys and settings come from the cache module; a failed command becomes
// a thrown error with the command's message.

import { queryOptions } from "@tanstack/react-query";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheConditions, cacheKeys, cacheSettings } from "../app/queryCache";

export const modsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.mods(),
        queryFn: () => unwrapResult(commandBindings.listMods()),
        enabled,
        ...cacheSettings.mods,
    });

/** The Mod DB's cached view of the installed list last read at `modsUpdatedAt`. */
export const moddbQuery = (modsUpdatedAt: number) =>
    queryOptions({
        queryKey: cacheKeys.moddb(modsUpdatedAt),
        queryFn: () => unwrapResult(commandBindings.moddbStatus("cacheOnly")),
        enabled: cacheConditions.moddb(modsUpdatedAt),
        ...cacheSettings.moddb,
    });

export const moddbDetailsQuery = (modId: string | null, enabled = true) =>
    queryOptions({
        queryKey: cacheKeys.moddbDetails(modId ?? ""),
        queryFn: () => unwrapResult(commandBindings.moddbDetails(modId ?? "", false)),
        enabled: enabled && cacheConditions.moddbDetails(modId),
        ...cacheSettings.moddbDetails,
    });
