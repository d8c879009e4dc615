// Shows a finished Quick switch as the "quick-switch" toast, so a new report replaces the last
// one in place: a success when nothing went wrong, else a sticky warning.

import type { ApplyReport, Os } from "../bindings";
import { toast } from "../lib/toast";
import { quickSwitchToast } from "./loadTexts";

export function showQuickSwitchReport(name: string, report: ApplyReport | null, os: Os): void {
    const shown = quickSwitchToast(name, report, os);
    if (shown.kind === "success") toast.success(shown.message, { id: "quick-switch" });
    else toast.warning(shown.message, { id: "quick-switch", title: shown.title, duration: null });
}
