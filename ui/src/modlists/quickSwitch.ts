// The Quick switch preference and the modlist picker's recent picks, as the layout values keep
// them. Quick switch is on for "keep-configs" and "use-list-configs"; storing a preference other
// than "review" also remembers it as the config choice to restore when Quick switch is turned on
// again.

import { readLayoutValue, writeLayoutValue } from "../lib/layoutValues";

export type QuickSwitchPreference = "review" | "keep-configs" | "use-list-configs";

export const QUICK_SWITCH_KEY = "modlist-quick-switch";
export const QUICK_SWITCH_CONFIGS_KEY = "modlist-quick-switch-configs";
export const RECENT_PICKS_KEY = "modlist-recent-picks";
const MAX_RECENT = 5;

export function toPreference(value: string): QuickSwitchPreference {
    return value === "keep-configs" || value === "use-list-configs" ? value : "review";
}

export function isQuickSwitchOn(preference: QuickSwitchPreference): boolean {
    return preference !== "review";
}

export function readPreference(): QuickSwitchPreference {
    return toPreference(readLayoutValue(QUICK_SWITCH_KEY, "review"));
}

export function storePreference(preference: QuickSwitchPreference): void {
    writeLayoutValue(QUICK_SWITCH_KEY, preference);
    if (preference !== "review") writeLayoutValue(QUICK_SWITCH_CONFIGS_KEY, preference);
}

/**
 * The preference after a hand-made switch: off when the box is unticked; otherwise the config
 * box decides when the list carries config files, and without any "use-list-configs" stays and
 * anything else becomes "keep-configs".
 */
export function preferenceAfterSwitch(
    current: QuickSwitchPreference,
    quickTicked: boolean,
    listHasConfigs: boolean,
    useListConfigs: boolean,
): QuickSwitchPreference {
    if (!quickTicked) return "review";
    if (listHasConfigs) return useListConfigs ? "use-list-configs" : "keep-configs";
    return current === "use-list-configs" ? "use-list-configs" : "keep-configs";
}

/** The stored ids, newest first; anything that is not a text is dropped. */
export function parseRecentPicks(text: string): string[] {
    try {
        const value: unknown = JSON.parse(text);
        return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string").slice(0, MAX_RECENT) : [];
    } catch {
        return [];
    }
}

export function withRecentPick(recent: readonly string[], id: string): string[] {
    return [id, ...recent.filter((candidate) => candidate !== id)].slice(0, MAX_RECENT);
}

export function readRecentPicks(): string[] {
    return parseRecentPicks(readLayoutValue(RECENT_PICKS_KEY, "[]"));
}

export function storeRecentPick(id: string): void {
    writeLayoutValue(RECENT_PICKS_KEY, JSON.stringify(withRecentPick(readRecentPicks(), id)));
}
