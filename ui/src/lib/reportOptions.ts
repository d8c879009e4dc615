// The answers a player can give about how well a mod version works, best first. Every list of five
// report counts follows this order.

export type ReportFace = "broadSmile" | "smile" | "wavyMouth" | "frown" | "crossedOutEyes";

export interface ReportOptionInfo {
    value: string;
    label: string;
    shortLabel: string;
    face: ReportFace;
}

export const REPORT_OPTIONS = [
    {
        value: "fullyFunctional",
        label: "Fully functional",
        shortLabel: "Works great",
        face: "broadSmile",
    },
    { value: "noIssuesSoFar", label: "No issues so far", shortLabel: "No issues", face: "smile" },
    {
        value: "someIssuesButWorks",
        label: "Some issues, but works",
        shortLabel: "Some issues",
        face: "wavyMouth",
    },
    { value: "notFunctional", label: "Not functional", shortLabel: "Broken", face: "frown" },
    {
        value: "crashesOrFreezesGame",
        label: "Crashes or freezes the game",
        shortLabel: "Crashes",
        face: "crossedOutEyes",
    },
] as const satisfies readonly ReportOptionInfo[];

export type VoteOption = (typeof REPORT_OPTIONS)[number]["value"];

export function reportOptionInfo(value: string): ReportOptionInfo | undefined {
    return REPORT_OPTIONS.find((option) => option.value === value);
}

/** The option's label; a value outside the table shows as itself. */
export function reportOptionLabel(value: string): string {
    return reportOptionInfo(value)?.label ?? value;
}

/** The option's short label; a value outside the table shows as itself. */
export function reportOptionShortLabel(value: string): string {
    return reportOptionInfo(value)?.shortLabel ?? value;
}

/** The problem answers, which need a comment. */
export function isProblemOption(value: string): boolean {
    return value === "notFunctional" || value === "crashesOrFreezesGame";
}

/**
 * The average verdict of counts given one per option, best first: the option at
 * round(Σ index × count / total), capped at the last option; none without reports.
 */
export function averageVerdict(counts: readonly number[]): VoteOption | null {
    let total = 0;
    let weighted = 0;
    counts.forEach((count, index) => {
        total += count;
        weighted += index * count;
    });
    if (total <= 0) {
        return null;
    }
    const index = Math.min(Math.round(weighted / total), REPORT_OPTIONS.length - 1);
    return REPORT_OPTIONS[Math.max(0, index)]!.value;
}
