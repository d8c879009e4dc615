// The queries the Settings page reads besides the environment: the data-folder backups, the mod
// cache's size and the Mod DB's game versions. Keys and settings come from the cache module.

import { queryOptions } from "@tanstack/react-query";
import { commandBindings, unwrapResult } from "../app/commands";
import { cacheKeys, cacheSettings } from "../app/queryCache";

export const dataBackupsQuery = () =>
    queryOptions({
        queryKey: cacheKeys.dataBackups(),
        queryFn: () => unwrapResult(commandBindings.listDataBackups()),
        ...cacheSettings.dataBackups,
    });

export const modCacheStatsQuery = () =>
    queryOptions({
        queryKey: cacheKeys.modCacheStats(),
        queryFn: () => unwrapResult(commandBindings.modCacheStats()),
        ...cacheSettings.modCacheStats,
    });
