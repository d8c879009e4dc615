// The Worlds page's query. The worlds are never stale in the cache, yet saves change behind the
// manager's back (the game writes them), so the page reads them again each time it mounts and
// each time the window gains focus, whatever their staleness.

import { queryOptions } from "@tanstack/react-query";
import { commandBindings, unwrapResult } from "../app/commands";
import { cacheKeys, cacheSettings } from "../app/queryCache";

export const worldsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.worlds(),
        queryFn: () => unwrapResult(commandBindings.listWorlds()),
        ...cacheSettings.worlds,
        refetchOnMount: "always",
        refetchOnWindowFocus: "always",
        enabled,
    });
