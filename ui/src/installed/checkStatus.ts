// The toolbar's line about the last Mod DB check.

import type { ModDbStatus } from "../bindings";
import { formatAgo } from "../lib/formatDates";

export function checkStatusText(checking: boolean, status: ModDbStatus | undefined, now: number): string {
    if (checking) return "Checking the Mod DB…";
    if (status?.offline) return "Offline mode";
    const newest = Math.max(0, ...(status?.entries ?? []).map((entry) => entry.summary.fetchedMs));
    return newest > 0 ? `Checked ${formatAgo(newest, now)}` : "";
}
