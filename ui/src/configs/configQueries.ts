// The queries and the save of the Mod configs page. A config file is read again each time it is
// opened; a save's reply becomes that file's cached data, from which the editor reloads.

import { queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects, cacheKeys, cacheSettings } from "../app/queryCache";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";

export const modConfigsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.modConfigs(),
        queryFn: () => unwrapResult(commandBindings.listModConfigs()),
        enabled,
        ...cacheSettings.modConfigs,
    });

export const modConfigQuery = (relativePath: string) =>
    queryOptions({
        queryKey: cacheKeys.modConfig(relativePath),
        queryFn: () => unwrapResult(commandBindings.readModConfig(relativePath)),
        ...cacheSettings.modConfig,
    });

export const SAVED_MESSAGE = "Saved. Applies next time the world loads.";

export function useSaveModConfig(relativePath: string) {
    const client = useQueryClient();
    return useMutation({
        mutationFn: (text: string) => unwrapResult(commandBindings.saveModConfig(relativePath, text)),
        onSuccess: (file) => {
            cacheEffects.modConfigSaved(client, relativePath, file);
            toast.success(SAVED_MESSAGE);
        },
        onError: (failure) => toast.error(errorMessage(failure) || "Could not complete this action."),
    });
}

export async function openModConfigFolder(): Promise<void> {
    await unwrapResult(commandBindings.openKnownFolder("modConfig"));
}
