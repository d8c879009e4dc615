// How the Fields view lays out an object's entries: runs of leaves form blocks of rows, each list
// or object entry is a section of its own. Search decides which entries are shown.

import { entryMatches, keyMatches } from "./configSearch";
import { isBranch, type ConfigEntry } from "./configValue";

export type EntryGroup = { kind: "leaves"; entries: ConfigEntry[] } | { kind: "section"; entry: ConfigEntry };

/** The entries shown for `search`; all of them when the parent's own key matched. */
export function shownEntries(entries: readonly ConfigEntry[], search: string, showAll: boolean): ConfigEntry[] {
    if (showAll || search === "") return [...entries];
    return entries.filter(([key, value]) => entryMatches(key, value, search));
}

export function groupEntries(entries: readonly ConfigEntry[]): EntryGroup[] {
    const groups: EntryGroup[] = [];
    for (const entry of entries) {
        if (isBranch(entry[1])) {
            groups.push({ kind: "section", entry });
            continue;
        }
        const last = groups[groups.length - 1];
        if (last?.kind === "leaves") last.entries.push(entry);
        else groups.push({ kind: "leaves", entries: [entry] });
    }
    return groups;
}

/** A section shows all its children when its own key matches the search. */
export function showsAllChildren(key: string, search: string, parentShowsAll: boolean): boolean {
    return parentShowsAll || (search !== "" && keyMatches(key, search));
}

/** Sections start open at the first two depths. */
export function startsOpen(depth: number): boolean {
    return depth < 2;
}
