// Moving the player's cloud identity and published lists from the previous project: the question,
// the call, and the toast naming the moved lists. Page thread only.

import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import type { MigrationReport } from "../bindings";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { askQuestion } from "../shell/nativeDialogs";

export function movedMessage(report: MigrationReport): string {
    if (report.moved.length === 0) return "Moved.";
    return `Moved. Published: ${report.moved.map((name) => `"${name}"`).join(", ")}.`;
}

export function useAccountMove(): { moving: boolean; move: () => Promise<void> } {
    const client = useQueryClient();
    const [moving, setMoving] = useState(false);
    const move = async () => {
        if (moving) return;
        const confirmed = await askQuestion("Move your account and published modlists to the new server?", {
            title: "Move account",
            okLabel: "Move",
            cancelLabel: "Cancel",
        });
        if (!confirmed) return;
        setMoving(true);
        try {
            const report = await unwrapResult(commandBindings.moveCloudIdentity());
            toast.success(movedMessage(report));
        } catch (failure) {
            toast.error(errorMessage(failure));
        } finally {
            cacheEffects.cloudIdentityMoved(client);
            setMoving(false);
        }
    };
    return { moving, move };
}
