// The Quick switch settings a page hands the load dialog for a stored modlist or group: the
// stored preference, its storing, and the report toast once the dialog finished the switch.

import type { ApplyReport, ModlistKind, Os } from "../bindings";
import { useLayoutValue } from "../lib/useLayoutValue";
import type { QuickSwitchSettings } from "./LoadModlistDialog";
import { showQuickSwitchReport } from "./quickSwitchReport";
import { isQuickSwitchOn, QUICK_SWITCH_KEY, storePreference, toPreference } from "./quickSwitch";

export function useQuickSwitchPreference() {
    const [stored] = useLayoutValue(QUICK_SWITCH_KEY, "review");
    const preference = toPreference(stored);
    return { preference, on: isQuickSwitchOn(preference) };
}

/** Settings for a list of this kind, or undefined when Quick switch is not offered for it. */
export function quickSwitchSettings(
    kind: ModlistKind | null,
    preference: ReturnType<typeof useQuickSwitchPreference>["preference"],
    start: boolean,
    name: string,
    os: Os,
    close: () => void,
): QuickSwitchSettings | undefined {
    if (kind !== "modlist" && kind !== "group") return undefined;
    return {
        start: start && isQuickSwitchOn(preference),
        preference,
        onPreference: storePreference,
        onFinished: (report: ApplyReport | null) => {
            close();
            showQuickSwitchReport(name, report, os);
        },
    };
}
