// The one listener of the launch events for the whole window. It keeps the current launch
// progress (none while no launch reports), the data-backup step's own percent and whether the
// player asked to cancel, and marks the frame's launch activity while a launch reports. A game
// that started is shown for a moment and then let go; a cancelled launch says so in a toast.
// Page thread only.

import { useSyncExternalStore } from "react";
import { setLaunchInProgress } from "../app/launchActivity";
import type { BackupProgress, LaunchProgress } from "../bindings";
import { toast } from "../lib/toast";

/** How long the "started" confirmation stays before the dialog closes. */
export const STARTED_CLOSE_MS = 1500;

export interface LaunchState {
    progress: LaunchProgress | null;
    backupPercent: number | null;
    cancelling: boolean;
}

const IDLE: LaunchState = { progress: null, backupPercent: null, cancelling: false };

let state: LaunchState = IDLE;
let closeTimer: ReturnType<typeof setTimeout> | null = null;
const listeners = new Set<() => void>();

function update(next: LaunchState): void {
    state = next;
    setLaunchInProgress(next.progress !== null);
    for (const listener of listeners) listener();
}

function clearCloseTimer(): void {
    if (closeTimer !== null) {
        clearTimeout(closeTimer);
        closeTimer = null;
    }
}

export function launchState(): LaunchState {
    return state;
}

export function handleLaunchProgress(event: LaunchProgress): void {
    clearCloseTimer();
    const previous = state.progress;
    const cancelling = event.step === 1 ? false : state.cancelling;
    switch (event.stage) {
        case "running": {
            const sameStep = previous !== null && previous.step === event.step;
            update({ progress: event, backupPercent: sameStep ? state.backupPercent : null, cancelling });
            return;
        }
        case "started":
            update({ ...state, progress: event, cancelling });
            closeTimer = setTimeout(() => {
                closeTimer = null;
                update(IDLE);
            }, STARTED_CLOSE_MS);
            return;
        case "cancelled":
            update(IDLE);
            toast.info("Nothing was changed, and the game wasn't started.", { id: "launch", title: "Launch cancelled" });
            return;
        case "failed":
            // The failure itself comes back as the launch command's error.
            update(IDLE);
            return;
    }
}

export function handleBackupProgress(event: BackupProgress): void {
    update({ ...state, backupPercent: event.percent });
}

/** The player pressed Cancel; cleared by the next launch's first step. */
export function markCancelling(): void {
    update({ ...state, cancelling: true });
}

/** Back to no launch, for tests and a frame that goes away. */
export function resetLaunchState(): void {
    clearCloseTimer();
    update(IDLE);
}

function subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
}

export function useLaunchState(): LaunchState {
    return useSyncExternalStore(subscribe, launchState, launchState);
}
