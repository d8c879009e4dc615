// The per-card extras of the Mod DB browser: the shown cards' mod ids in batches of 12 (in the
// order of the cards, so the first cards' extras come first), and which picture a card shows.

import type { BrowseEntry } from "../bindings";

export const EXTRAS_BATCH_SIZE = 12;

export function extrasBatches(modIds: readonly string[], size = EXTRAS_BATCH_SIZE): string[][] {
    const batches: string[][] = [];
    for (let start = 0; start < modIds.length; start += size) {
        batches.push(modIds.slice(start, start + size));
    }
    return batches;
}

/** Lower-case mod id to a thumbnail address, or null for a mod known to have none. */
export type ThumbnailAnswers = ReadonlyMap<string, string | null>;

/**
 * The card's picture: the looked-up thumbnail when the lookup knows the mod (a known null means
 * no picture), else the catalogue's logo.
 */
export function cardPicture(entry: Pick<BrowseEntry, "modId" | "logoUrl">, thumbnails: ThumbnailAnswers): string | null {
    const key = entry.modId.toLowerCase();
    if (thumbnails.has(key)) return thumbnails.get(key) ?? null;
    return entry.logoUrl ?? null;
}

/** The answers of every batch in one map, by lower-case mod id. */
export function mergedAnswers<T>(answers: ReadonlyArray<Record<string, T> | undefined>): Map<string, T> {
    const merged = new Map<string, T>();
    for (const answer of answers) {
        if (!answer) continue;
        for (const [key, value] of Object.entries(answer)) merged.set(key.toLowerCase(), value);
    }
    return merged;
}
