// The modlist section's Quick switch preference, kept as two layout values: the mode
// ("review", or the config choice to apply at once) and the config choice to come back to when
// Quick switch is ticked again.

import { readLayoutValue, writeLayoutValue } from "../lib/layoutValues";

const MODE = "modlist-quick-switch";
const CONFIGS = "modlist-quick-switch-configs";

export function quickSwitchOn(mode: string): boolean {
    return mode === "keep-configs" || mode === "use-list-configs";
}

/** Ticking takes the remembered config choice; unticking goes back to the review step. */
export function setQuickSwitch(on: boolean): void {
    writeLayoutValue(MODE, on ? readLayoutValue(CONFIGS, "keep-configs") : "review");
}

/** A config choice sets both the mode and the remembered choice. */
export function setQuickSwitchConfigs(choice: string): void {
    writeLayoutValue(MODE, choice);
    writeLayoutValue(CONFIGS, choice);
}
