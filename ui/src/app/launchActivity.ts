// Whether a game launch is reporting progress, for the whole window. The launch dialog's listener
// of the launch events sets it; while it is set the frame keeps pointer and keyboard away from
// the sidebar and the pages. Page thread only.

import { useSyncExternalStore } from "react";

let inProgress = false;
const listeners = new Set<() => void>();

export function setLaunchInProgress(next: boolean): void {
    if (next === inProgress) {
        return;
    }
    inProgress = next;
    for (const listener of listeners) {
        listener();
    }
}

function currentInProgress(): boolean {
    return inProgress;
}

function subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
}

export function useLaunchInProgress(): boolean {
    return useSyncExternalStore(subscribe, currentInProgress, currentInProgress);
}
