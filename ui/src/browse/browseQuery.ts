// The Mod DB browser's query: its nine sorts, the default, the check a stored query must pass to
// be taken back from page memory, and how the query sent is made from the stored one, the
// debounced text and the suggestion seeds. Pure; page thread only.

import type { BrowseQuery, BrowseSort } from "../bindings";

export const SORTS: ReadonlyArray<{ value: BrowseSort; label: string }> = [
    { value: "relevance", label: "Best match" },
    { value: "suggested", label: "Suggested for you" },
    { value: "downloads", label: "Most downloaded" },
    { value: "follows", label: "Most followed" },
    { value: "trending", label: "Trending" },
    { value: "comments", label: "Most comments" },
    { value: "recentlyUpdated", label: "Recently updated" },
    { value: "recentlyAdded", label: "Newest" },
    { value: "name", label: "Name" },
];

export const PAGE_STEP = 60;
/** The most items the back end answers for one query; "Show more" never asks past it. */
export const MOST_ITEMS = 500;
export const TEXT_DEBOUNCE_MS = 200;

export const DEFAULT_QUERY: BrowseQuery = {
    text: "",
    tags: [],
    side: null,
    sort: "relevance",
    reverse: false,
    onlyFavourites: false,
    hideInstalled: false,
    offset: 0,
    limit: PAGE_STEP,
    seedModIds: [],
};

function isRecord(value: unknown): value is Record<string, unknown> {
    return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Whether a value read back from page memory may serve as the stored query. */
export function isStoredQuery(value: unknown): value is BrowseQuery {
    if (!isRecord(value)) return false;
    const { sort, tags, limit, offset } = value;
    return (
        SORTS.some((entry) => entry.value === sort) &&
        Array.isArray(tags) &&
        tags.every((tag) => typeof tag === "string") &&
        typeof limit === "number" &&
        limit > 0 &&
        typeof offset === "number" &&
        typeof value.reverse === "boolean" &&
        typeof value.onlyFavourites === "boolean" &&
        typeof value.hideInstalled === "boolean" &&
        (value.side === null || typeof value.side === "string")
    );
}

/** The stored query as it comes back: its seeds are never kept. */
export function storedQuery(value: BrowseQuery): BrowseQuery {
    return { ...value, seedModIds: [] };
}

/** A changed choice or check box: the field set and the page back to its first step. */
export function withChoice(query: BrowseQuery, change: Partial<BrowseQuery>): BrowseQuery {
    return { ...query, ...change, limit: PAGE_STEP };
}

/** "Show more": the first `limit` items asked for again, 60 more of them, up to the most. */
export function withMore(query: BrowseQuery): BrowseQuery {
    return { ...query, offset: 0, limit: Math.min(query.limit + PAGE_STEP, MOST_ITEMS) };
}

/** Whether "Show more" would bring more cards: some are left and the limit can still grow. */
export function canShowMore(query: BrowseQuery, shown: number, total: number): boolean {
    return shown < total && query.limit < MOST_ITEMS;
}

/** The builder's mod ids as seeds: lower-cased, without repeats, sorted; none unless asked for. */
export function suggestionSeeds(sort: BrowseSort, builderOpen: boolean, builderModIds: readonly string[]): string[] {
    if (sort !== "suggested" || !builderOpen) return [];
    return [...new Set(builderModIds.map((id) => id.toLowerCase()))].sort();
}

/** The query sent: the stored one with the debounced text and the seeds. */
export function sentQuery(query: BrowseQuery, text: string, seeds: string[]): BrowseQuery {
    return { ...query, text, offset: 0, seedModIds: seeds };
}
