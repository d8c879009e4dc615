// What the header's launch button shows. It can start the game through the custom shortcut when
// one is set, or else once the game executable is known and the data folder exists; never while
// its own call runs.

import type { DetectedEnvironment } from "./commands";

export interface LaunchButtonState {
    enabled: boolean;
    label: string;
    tooltip: string | undefined;
}

export function launchButtonState(
    environment: DetectedEnvironment | undefined,
    launching: boolean,
): LaunchButtonState {
    const shortcut = environment?.settings.customShortcutPath ?? null;
    const hasShortcut = shortcut !== null && shortcut !== "";
    const foldersReady = !!environment?.gameExecutable && environment.dataDir?.exists === true;
    let tooltip: string | undefined;
    if (hasShortcut) {
        tooltip = `Launch through ${shortcut}`;
    } else if (!foldersReady) {
        tooltip = "Set the game and data folders first";
    }
    return {
        enabled: (hasShortcut || foldersReady) && !launching,
        label: launching ? "Launching…" : "Launch Vintage Story",
        tooltip,
    };
}
