// The Settings page's Quick switch check box over the modlists' stored preference: ticking it
// brings back the config choice made last, unticking goes back to the review step.

import { readLayoutValue } from "../lib/layoutValues";
import { QUICK_SWITCH_CONFIGS_KEY, storePreference, toPreference } from "../modlists/quickSwitch";

export function setQuickSwitch(on: boolean): void {
    const remembered = toPreference(readLayoutValue(QUICK_SWITCH_CONFIGS_KEY, "keep-configs"));
    storePreference(on ? (remembered === "review" ? "keep-configs" : remembered) : "review");
}
