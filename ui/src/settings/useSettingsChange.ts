// The Settings page's changes. Every setting is saved by its command the moment it changes; the
// reply is the new environment, which replaces the cached one, so each control shows what was
// stored. A refused change shows its message as an error toast and the control keeps the stored
// value. Page thread only.

import { useMutation, useQueryClient } from "@tanstack/react-query";
import { unwrapResult, type DetectedEnvironment } from "../app/commands";
import { cacheEffects } from "../app/queryCache";
import type { CommandResult, AppError, MorePreferences } from "../bindings";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";

type EnvironmentCall = () => Promise<CommandResult<DetectedEnvironment, AppError>>;

/** Runs one environment-changing command; `isPending` is the page's "saving". */
export function useEnvironmentChange() {
    const client = useQueryClient();
    return useMutation({
        mutationFn: (call: EnvironmentCall) => unwrapResult(call()),
        onSuccess: (environment) => cacheEffects.environmentChanged(client, environment),
        onError: (failure) => toast.error(errorMessage(failure)),
    });
}

/** A `MorePreferences` patch with only the given fields set. */
export function morePreferences(patch: Partial<MorePreferences>): MorePreferences {
    return {
        theme: null,
        verboseLogging: null,
        autoDataBackups: null,
        maxDataBackups: null,
        dataBackupLocation: null,
        ...patch,
    };
}
