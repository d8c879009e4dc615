// The update dialog's title before and after its report.

import type { UpdateReport } from "../bindings";

export function updateDialogTitle(names: readonly string[], report: Pick<UpdateReport, "outcomes"> | null): string {
    if (!report) {
        return names.length === 1 ? `Update ${names[0]}` : `Update ${names.length} mods`;
    }
    const total = report.outcomes.length;
    const ok = report.outcomes.filter((outcome) => outcome.ok).length;
    if (ok < total) return `Updated ${ok} of ${total} mods`;
    return total === 1 ? "Updated 1 mod" : `Updated ${total} mods`;
}
