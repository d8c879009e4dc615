// The Worlds page's changes: linking a list, launching, restoring and deleting a copy. Each world
// command answers with the worlds, which replace the cached ones; a launch reads the worlds and
// the environment again when it ends. Failures are error toasts and leave the list as it was.
// While one of them runs the page is busy.

import { useMutation, useQueryClient } from "@tanstack/react-query";
import { commandBindings, unwrapResult } from "../app/commands";
import { cacheEffects } from "../app/queryCache";
import type { WorldSummary } from "../bindings";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { askQuestion } from "../shell/nativeDialogs";
import { type CopyRow, deleteQuestion, restoreQuestion } from "./worldCopies";

export type WorldChange =
    | { kind: "link"; world: WorldSummary; modlist: { id: string; name: string } | null }
    | { kind: "restore"; world: WorldSummary; row: CopyRow }
    | { kind: "delete"; world: WorldSummary; row: CopyRow };

/** Asks where a question is due; null when the player declined. */
async function runChange(change: WorldChange): Promise<WorldSummary[] | null> {
    const { world } = change;
    switch (change.kind) {
        case "link": {
            const worlds = await unwrapResult(commandBindings.linkWorldModlist(world.id, change.modlist?.id ?? null));
            if (change.modlist) toast.success(`Linked "${change.modlist.name}" to "${world.name}".`);
            return worlds;
        }
        case "restore": {
            const confirmed = await askQuestion(restoreQuestion(world, change.row), {
                title: "Restore world",
                kind: "warning",
                okLabel: "Restore",
                cancelLabel: "Cancel",
            });
            if (!confirmed) return null;
            const worlds = await unwrapResult(commandBindings.restoreWorldBackup(world.id, change.row.file));
            toast.success(`Restored "${world.name}".`);
            return worlds;
        }
        case "delete": {
            const confirmed = await askQuestion(deleteQuestion(world, change.row), { title: "Delete copy", kind: "warning" });
            if (!confirmed) return null;
            return unwrapResult(commandBindings.deleteWorldBackup(world.id, change.row.file));
        }
    }
}

export function useWorldActions() {
    const client = useQueryClient();
    const change = useMutation({
        mutationFn: runChange,
        onSuccess: (worlds) => worlds && cacheEffects.worldsChanged(client, worlds),
        onError: (failure) => toast.error(errorMessage(failure)),
    });
    const launch = useMutation({
        mutationFn: (world: WorldSummary) => unwrapResult(commandBindings.launchWorld(world.id)),
        // A cancelled launch answers false; the launch dialog has said so already.
        onError: (failure) => toast.error(errorMessage(failure), { title: "Couldn't launch Vintage Story" }),
        onSettled: () => cacheEffects.worldLaunchFinished(client),
    });
    return {
        change: (request: WorldChange) => change.mutate(request),
        launch: (world: WorldSummary) => launch.mutate(world),
        launching: launch.isPending,
        busy: change.isPending || launch.isPending,
    };
}

export type WorldActions = ReturnType<typeof useWorldActions>;
