// Which community entries the section shows and in what order: other players' lists only, the
// page's search, one of four sorts, then the followed entries ahead of the rest. Pure functions.

import type { OnlineEntry } from "../bindings";

export type CommunitySort = "updated" | "followers" | "mods" | "name";

export const COMMUNITY_SORTS: readonly { value: CommunitySort; label: string }[] = [
    { value: "updated", label: "Recently updated" },
    { value: "followers", label: "Most followed" },
    { value: "mods", label: "Most mods" },
    { value: "name", label: "Name" },
];

export function othersEntries(entries: readonly OnlineEntry[]): OnlineEntry[] {
    return entries.filter((entry) => !entry.mine);
}

export function matchesSearch(entry: OnlineEntry, search: string): boolean {
    const needle = search.trim().toLowerCase();
    if (needle === "") return true;
    const { name, description, uploader, mods } = entry.entry;
    return (
        [name, description, uploader].some((text) => (text ?? "").toLowerCase().includes(needle)) ||
        mods.some((mod) => mod.modId.toLowerCase().includes(needle))
    );
}

// One collator for every comparison: a long listing sorts by name many times faster than with
// a locale comparison per pair.
const collator = new Intl.Collator();
const byName = (a: OnlineEntry, b: OnlineEntry) =>
    collator.compare((a.entry.name ?? "").toLowerCase(), (b.entry.name ?? "").toLowerCase());

/** The store takes times up to six minutes ahead, for clocks that run fast. */
const FAST_CLOCK_MS = 6 * 60 * 1000;

/** The time an entry sorts by as updated: none (0) when it is missing or in the future. */
export function updatedSortTime(entry: OnlineEntry, now: number): number {
    const updated = entry.entry.updatedMs ?? 0;
    return updated > now + FAST_CLOCK_MS ? 0 : updated;
}

function comparer(sort: CommunitySort, now: number): (a: OnlineEntry, b: OnlineEntry) => number {
    switch (sort) {
        case "updated":
            return (a, b) => updatedSortTime(b, now) - updatedSortTime(a, now);
        case "followers":
            return (a, b) => b.subscribers - a.subscribers || byName(a, b);
        case "mods":
            return (a, b) => b.entry.mods.length - a.entry.mods.length;
        case "name":
            return byName;
    }
}

/**
 * The shown entries: searched, sorted, followed first (each part keeping the sort). A date in the
 * future sorts as none, so that no list is pinned first.
 */
export function shownEntries(
    entries: readonly OnlineEntry[],
    search: string,
    sort: CommunitySort,
    now: number = Date.now(),
): OnlineEntry[] {
    const sorted = othersEntries(entries)
        .filter((entry) => matchesSearch(entry, search))
        .sort(comparer(sort, now));
    return [...sorted.filter((entry) => entry.subscribed), ...sorted.filter((entry) => !entry.subscribed)];
}

export function entryName(entry: OnlineEntry): string {
    return entry.entry.name || "Unnamed modlist";
}
