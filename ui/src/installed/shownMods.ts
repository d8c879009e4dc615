// The rows the installed mods table shows: the mods that pass the status filter and the search,
// in the chosen order. Sorting uses one collator of the user's locale that ignores case and
// accents and orders digits by number; descending reverses the whole comparison, and ties are
// always broken by name, ascending.

import type { InstalledMod, ModDbSummary } from "../bindings";
import { compareVersions } from "../lib/compareVersions";
import { hasProblems, modStatus, shownLatestVersion, STATUS_ORDER } from "./modStatus";

export type StatusFilter = "all" | "active" | "disabled" | "updates" | "problems";
export type ModSortKey = "name" | "version" | "latest" | "authors" | "tags" | "side" | "status" | "modified";
export type SortDirection = "asc" | "desc";

export interface ModSort {
    key: ModSortKey;
    direction: SortDirection;
}

export type Summaries = ReadonlyMap<string, ModDbSummary>;

const collator = new Intl.Collator(undefined, { sensitivity: "base", numeric: true });

export function passesFilter(mod: InstalledMod, filter: StatusFilter, summaries: Summaries): boolean {
    switch (filter) {
        case "all":
            return true;
        case "active":
            return mod.isActive;
        case "disabled":
            return !mod.isActive;
        case "problems":
            return hasProblems(mod);
        case "updates":
            return !!summaries.get(mod.key)?.update;
    }
}

/** The search's words: trimmed, lower-cased, split at white space. */
export function searchWords(search: string): string[] {
    const trimmed = search.trim().toLowerCase();
    return trimmed === "" ? [] : trimmed.split(/\s+/);
}

function searchText(mod: InstalledMod): string {
    return [mod.name, mod.modId, mod.fileName, mod.authors.join(" "), mod.description ?? ""]
        .join(" ")
        .toLowerCase();
}

export function passesSearch(mod: InstalledMod, words: readonly string[]): boolean {
    if (words.length === 0) return true;
    const text = searchText(mod);
    return words.every((word) => text.includes(word));
}

type Compare = (a: InstalledMod, b: InstalledMod) => number;

/** Puts the mods that have something first, whatever the direction of the rest. */
function presentFirst(a: boolean, b: boolean): number {
    return a === b ? 0 : a ? -1 : 1;
}

function byKey(key: ModSortKey, summaries: Summaries): Compare {
    switch (key) {
        case "name":
            return (a, b) => collator.compare(a.name, b.name);
        case "version":
            return (a, b) => compareVersions(a.version, b.version);
        case "latest":
            return (a, b) => {
                const sa = summaries.get(a.key);
                const sb = summaries.get(b.key);
                return (
                    presentFirst(!!sa?.update, !!sb?.update) ||
                    compareVersions(shownLatestVersion(sa), shownLatestVersion(sb))
                );
            };
        case "authors":
            return (a, b) => collator.compare(a.authors.join(", "), b.authors.join(", "));
        case "tags":
            return (a, b) => {
                const ta = summaries.get(a.key)?.tags ?? [];
                const tb = summaries.get(b.key)?.tags ?? [];
                return presentFirst(ta.length > 0, tb.length > 0) || collator.compare(ta.join(", "), tb.join(", "));
            };
        case "side":
            return (a, b) => collator.compare(a.side ?? "", b.side ?? "");
        case "status":
            return (a, b) => STATUS_ORDER[modStatus(a)] - STATUS_ORDER[modStatus(b)];
        case "modified":
            return (a, b) => (a.modifiedMs ?? 0) - (b.modifiedMs ?? 0);
    }
}

export function sortMods(mods: readonly InstalledMod[], sort: ModSort, summaries: Summaries): InstalledMod[] {
    const compare = byKey(sort.key, summaries);
    const sign = sort.direction === "asc" ? 1 : -1;
    const byName = byKey("name", summaries);
    return [...mods].sort((a, b) => sign * compare(a, b) || byName(a, b));
}

export function shownMods(
    mods: readonly InstalledMod[],
    filter: StatusFilter,
    search: string,
    sort: ModSort,
    summaries: Summaries,
): InstalledMod[] {
    const words = searchWords(search);
    const passing = mods.filter((mod) => passesFilter(mod, filter, summaries) && passesSearch(mod, words));
    return sortMods(passing, sort, summaries);
}

/** Choosing the current column flips the direction; another column sorts by it ascending. */
export function nextSort(current: ModSort, key: ModSortKey): ModSort {
    if (current.key === key) {
        return { key, direction: current.direction === "asc" ? "desc" : "asc" };
    }
    return { key, direction: "asc" };
}

/** The summaries of the Mod DB status by installed mod key. */
export function summariesByKey(entries: readonly { key: string; summary: ModDbSummary }[] | undefined): Summaries {
    return new Map((entries ?? []).map((entry) => [entry.key, entry.summary]));
}
