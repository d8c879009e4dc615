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

const byName = (a: OnlineEntry, b: OnlineEntry) =>
    (a.entry.name ?? "").toLowerCase().localeCompare((b.entry.name ?? "").toLowerCase());

const COMPARERS: Readonly<Record<CommunitySort, (a: OnlineEntry, b: OnlineEntry) => number>> = {
    updated: (a, b) => (b.entry.updatedMs ?? 0) - (a.entry.updatedMs ?? 0),
    followers: (a, b) => b.subscribers - a.subscribers || byName(a, b),
    mods: (a, b) => b.entry.mods.length - a.entry.mods.length,
    name: byName,
};

/** The shown entries: searched, sorted, followed first (each part keeping the sort). */
export function shownEntries(entries: readonly OnlineEntry[], search: string, sort: CommunitySort): OnlineEntry[] {
    const sorted = othersEntries(entries)
        .filter((entry) => matchesSearch(entry, search))
        .sort(COMPARERS[sort]);
    return [...sorted.filter((entry) => entry.subscribed), ...sorted.filter((entry) => !entry.subscribed)];
}

export function entryName(entry: OnlineEntry): string {
    return entry.entry.name || "Unnamed modlist";
}
