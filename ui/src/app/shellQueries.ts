// The queries the application shell itself reads: the manager's name and version, the detected
// game environment and the offered manager update. Each takes its key and settings from the
// cache module; a failed command becomes a thrown error with the command's message.

import { queryOptions } from "@tanstack/react-query";
import { commandBindings, unwrapResult } from "./commands";
import { cacheKeys, cacheSettings } from "./queryCache";

export const appInfoQuery = () =>
    queryOptions({
        queryKey: cacheKeys.appInfo(),
        queryFn: () => commandBindings.appInfo(),
        ...cacheSettings.appInfo,
    });

export const environmentQuery = () =>
    queryOptions({
        queryKey: cacheKeys.environment(),
        queryFn: () => unwrapResult(commandBindings.getEnvironment()),
        ...cacheSettings.environment,
    });

export const managerUpdateQuery = () =>
    queryOptions({
        queryKey: cacheKeys.managerUpdate(),
        queryFn: () => unwrapResult(commandBindings.managerUpdate()),
        ...cacheSettings.managerUpdate,
    });
