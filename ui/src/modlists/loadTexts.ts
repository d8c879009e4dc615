// The texts and numbers of the Load modlist dialog: the modes, the plan lines of a preview, the
// progress bar's value, the report's items, and the toast that reports a Quick switch.

import type { ApplyReport, LoadMode, ModlistKind, ModlistPreview, Os } from "../bindings";
import { countedWord } from "../lib/words";

export const LOAD_MODES: ReadonlyArray<{ mode: LoadMode; label: string; hint: string }> = [
    { mode: "replace", label: "Switch to this list", hint: "Your mods will match this list exactly." },
    { mode: "add", label: "Add to my mods", hint: "Your other mods stay." },
    { mode: "statesOnly", label: "Just switch mods on and off", hint: "Nothing is downloaded or removed." },
];

/** The given mode, else Switch for a stored list and Add for a file or an online list. */
export function initialMode(kind: ModlistKind | null, given?: LoadMode): LoadMode {
    return given ?? (kind ? "replace" : "add");
}

export function trashName(os: Os): string {
    return os === "windows" ? "Recycle Bin" : "Trash";
}

export function planLines(preview: ModlistPreview, useListConfigs: boolean): string[] {
    const { plan } = preview;
    const lines: string[] = [];
    if (plan.install.length > 0) lines.push(`Install ${countedWord(plan.install.length, "missing mod")}`);
    if (plan.changeVersion.length > 0)
        lines.push(`Switch ${countedWord(plan.changeVersion.length, "mod")} to another version`);
    if (plan.remove.length > 0) lines.push(`Remove ${countedWord(plan.remove.length, "mod")} not in the list`);
    if (plan.toggles > 0) lines.push(`Turn ${countedWord(plan.toggles, "mod")} on or off`);
    if (plan.disabledEntries) lines.push("Set which mods are disabled");
    if (preview.configFiles.length > 0 && useListConfigs)
        lines.push(`Overwrite ${countedWord(preview.configFiles.length, "config file")}`);
    return lines;
}

/** min(1, (step − 1 + percent/100) / total); null (indeterminate) before the first step. */
export function barValue(progress: { step: number; total: number } | null, percent: number | null): number | null {
    if (!progress || progress.total <= 0) return null;
    return Math.min(1, (progress.step - 1 + (percent ?? 0) / 100) / progress.total);
}

export function reportItems(report: ApplyReport, os: Os): string[] {
    const trashed = report.removed - report.toLibrary;
    const items: [number, string][] = [
        [report.installed, `installed ${report.installed}`],
        [report.changed, `changed the version of ${report.changed}`],
        [report.toLibrary, `moved ${report.toLibrary} to your mod library`],
        [trashed, `moved ${trashed} to the ${trashName(os)}`],
        [report.toggled, `switched ${report.toggled} on or off`],
        [report.configsWritten, `wrote ${countedWord(report.configsWritten, "config file")}`],
    ];
    return items.filter(([count]) => count > 0).map(([, text]) => text);
}

export function reportSummary(report: ApplyReport, os: Os): string {
    const items = reportItems(report, os);
    return items.length === 0 ? "Nothing needed to change." : `Done: ${items.join(", ")}.`;
}

/** At most five names joined by ", ", then " and {n} more". */
export function shortNameList(names: readonly string[]): string {
    const shown = names.slice(0, 5).join(", ");
    return names.length > 5 ? `${shown} and ${names.length - 5} more` : shown;
}

export interface QuickSwitchToast {
    kind: "success" | "warning";
    message: string;
    title?: string;
}

export function quickSwitchToast(name: string, report: ApplyReport | null, os: Os): QuickSwitchToast {
    if (!report) return { kind: "success", message: `Your mods already match "${name}".` };
    const extra: string[] = [];
    if (report.failures.length > 0) extra.push(`Couldn't load: ${shortNameList(report.failures)}.`);
    if (report.skipped.length > 0) extra.push(`Left as they are: ${shortNameList(report.skipped)}.`);
    const trashed = report.removed - report.toLibrary;
    if (trashed > 0) extra.push(`Moved ${countedWord(trashed, "mod")} to the ${trashName(os)}.`);
    const message = [`Switched to "${name}".`, ...extra].join(" ");
    return extra.length === 0
        ? { kind: "success", message }
        : { kind: "warning", message, title: "Quick switch finished with problems" };
}
