// The texts of the Mod DB browser that are worked out from a reply: the heading, the suggestion
// line, the empty-list message, the card's verdict with its tooltip, and the Mod DB page of a mod.

import type { BrowseEntry, BrowsePage, CardReports, SuggestBasis } from "../bindings";
import { formatAgo } from "../lib/formatDates";
import { formatCount } from "../lib/formatNumbers";
import { averageVerdict, REPORT_OPTIONS, reportOptionLabel } from "../lib/reportOptions";

/** The Mod DB site the back end's client reads; mod pages are paths below it. */
export const MODDB_SITE = "https://mods.vintagestory.at";

/** The mod's page on the Mod DB site, or null when neither an alias nor an asset id gives one. */
export function modPageUrl(entry: Pick<BrowseEntry, "urlAlias" | "assetId">): string | null {
    if (entry.urlAlias) return `${MODDB_SITE}/${encodeURIComponent(entry.urlAlias)}`;
    if (entry.assetId !== null && entry.assetId !== undefined) return `${MODDB_SITE}/show/mod/${entry.assetId}`;
    return null;
}

export function headingText(page: Pick<BrowsePage, "total" | "fetchedMs">, now = Date.now()): string {
    return `${formatCount(page.total)} mods · list from ${formatAgo(page.fetchedMs, now)}`;
}

/** "Based on …", or null when there is nothing to base the line on. */
export function suggestionLine(basis: SuggestBasis | null | undefined): string | null {
    if (!basis) return null;
    if (basis.seedCount === 0) return "Popular in community modlists.";
    const n = basis.seedCount;
    const source = basis.fromBuilder
        ? n === 1
            ? "the mod in your modlist builder"
            : `the ${n} mods in your modlist builder`
        : n === 1
          ? "your installed mod"
          : `your ${n} installed mods`;
    return `Based on ${source}.`;
}

export function emptyListMessage(sort: string, basis: SuggestBasis | null | undefined): string {
    if (sort !== "suggested") return "No mods match.";
    return basis?.seedCount ? "No suggestions match." : "Install some mods to get suggestions.";
}

export interface CardVerdict {
    option: string;
    label: string;
    tooltip: string;
}

/** The players' verdict on the newest release, or null without reports. */
export function cardVerdict(reports: CardReports | null | undefined, locale?: string): CardVerdict | null {
    if (!reports) return null;
    const option = averageVerdict(reports.counts);
    if (!option) return null;
    const total = reports.counts.reduce((sum, count) => sum + count, 0);
    const works = reports.counts.slice(0, 3).reduce((sum, count) => sum + count, 0);
    const percent = Math.round((works / total) * 100);
    const lines = [
        `Reports on v${reports.version}`,
        `${percent}% of ${total.toLocaleString(locale)} ${total === 1 ? "player says" : "players say"} it works`,
        "",
    ];
    reports.counts.forEach((count, index) => {
        const value = REPORT_OPTIONS[index]?.value;
        if (count > 0 && value) lines.push(`${reportOptionLabel(value)}: ${count.toLocaleString(locale)}`);
    });
    return { option, label: reportOptionLabel(option), tooltip: lines.join("\n") };
}
