// What the reports panel shows of one mod version's reports: the counts in answer order, how many
// say the mod works, the score and its tone, and the counted texts. Pure functions.

import type { VoteSummary } from "../bindings";
import { REPORT_OPTIONS, type VoteOption } from "../lib/reportOptions";

export type ReportTone = "good" | "mixed" | "bad";

export interface ReportCount {
    option: VoteOption;
    label: string;
    count: number;
}

export interface ReportFigures {
    total: number;
    works: number;
    /** Percent of the reports that say the mod works, rounded. */
    score: number;
    tone: ReportTone;
    /** The answers that have reports, best first. */
    counts: ReportCount[];
}

export function reportCounts(summary: VoteSummary): number[] {
    return REPORT_OPTIONS.map((option) => summary[option.value]);
}

export function toneOf(score: number): ReportTone {
    if (score >= 80) return "good";
    if (score >= 50) return "mixed";
    return "bad";
}

/** The figures of the reports, or null when nobody reported yet. */
export function reportFigures(counts: readonly number[]): ReportFigures | null {
    const total = counts.reduce((sum, count) => sum + count, 0);
    if (total <= 0) return null;
    const works = (counts[0] ?? 0) + (counts[1] ?? 0) + (counts[2] ?? 0);
    const score = Math.round((works / total) * 100);
    return {
        total,
        works,
        score,
        tone: toneOf(score),
        counts: REPORT_OPTIONS.map((option, index) => ({
            option: option.value,
            label: option.label,
            count: counts[index] ?? 0,
        })).filter((entry) => entry.count > 0),
    };
}

/** "of 1 player says it works", "of 6 players say it works". */
export function worksLine(total: number): string {
    return total === 1 ? `of ${total} player says it works` : `of ${total} players say it works`;
}

export function barLabel(works: number, total: number): string {
    return total === 1 ? `${works} of ${total} player says it works` : `${works} of ${total} players say it works`;
}

export function legendLabel(total: number): string {
    return total === 1 ? `${total} player report` : `${total} player reports`;
}

export function commentPlaceholder(option: VoteOption): string {
    return option === "crashesOrFreezesGame"
        ? "What happens when it crashes or freezes? (required)"
        : "What doesn't work? (required)";
}

/** How long the thanks line stays after a send. */
export const THANKS_MS = 2600;
