// What the launch dialog shows for a launch state: its title, the bar's value and the line of
// text under the title. Pure functions.

import type { LaunchProgress } from "../bindings";

export function launchTitle(progress: LaunchProgress): string {
    return progress.world ? `Starting "${progress.world}"` : "Starting Vintage Story";
}

/** The step's percent: the data backup's own during that step, else the event's. */
export function stepPercent(progress: LaunchProgress, backupPercent: number | null): number | null {
    return progress.stepKind === "dataBackup" ? backupPercent : progress.percent;
}

/** 0 to 1: the steps done plus the share of the current one. */
export function launchBarValue(progress: LaunchProgress, backupPercent: number | null): number {
    if (progress.stage === "started") return 1;
    const percent = stepPercent(progress, backupPercent) ?? 0;
    const total = progress.total > 0 ? progress.total : 1;
    const value = (progress.step - 1 + percent / 100) / total;
    return Math.min(1, Math.max(0, value));
}

export function launchText(progress: LaunchProgress, backupPercent: number | null, cancelling: boolean): string {
    if (progress.stage === "started") return "Vintage Story is starting.";
    if (cancelling) return "Cancelling…";
    const percent = stepPercent(progress, backupPercent);
    return percent === null ? `${progress.label}…` : `${progress.label}… ${Math.floor(percent)}%`;
}
