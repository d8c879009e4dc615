// The Modlists page's search and order. A list matches when the trimmed, lower-cased text is
// empty or is contained in its name, description or uploader (lower-cased) or in one of its
// mods' ids. Saved lists go published first, then by name; backups keep the back end's order.

import type { ModlistSummary } from "../bindings";

export function matchesSearch(list: ModlistSummary, search: string): boolean {
    const text = search.trim().toLowerCase();
    if (text === "") return true;
    const fields = [list.name, list.description, list.uploader];
    if (fields.some((field) => field?.toLowerCase().includes(text))) return true;
    return list.mods.some((mod) => mod.modId.toLowerCase().includes(text));
}

export function publishedThenName(a: ModlistSummary, b: ModlistSummary): number {
    const published = Number(!!b.published) - Number(!!a.published);
    return published !== 0 ? published : a.name.localeCompare(b.name);
}

export interface PageSections {
    saved: ModlistSummary[];
    backups: ModlistSummary[];
}

export function pageSections(lists: readonly ModlistSummary[], search: string): PageSections {
    const shown = lists.filter((list) => matchesSearch(list, search));
    return {
        saved: shown.filter((list) => list.kind !== "backup").sort(publishedThenName),
        backups: shown.filter((list) => list.kind === "backup"),
    };
}
