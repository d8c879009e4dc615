// The texts of a community entry's card and the section's toolbar. Pure.

import type { OnlineEntry, OnlineListing } from "../bindings";
import { countedWord } from "../lib/words";

export function entryRows(entry: OnlineEntry): string[] {
    const { uploader, mods, gameVersion } = entry.entry;
    return [
        `By ${uploader || "unknown author"}`,
        countedWord(mods.length, "mod"),
        gameVersion ? `VS ${gameVersion}` : "Any game version",
    ];
}

export function menuTitle(entry: OnlineEntry): string {
    return `Actions for ${entry.entry.name || "this modlist"}`;
}

export function hiddenCount(listing: OnlineListing): number {
    return listing.hiddenModlists + listing.hiddenAuthors;
}

export function shownOfTotal(shown: number, total: number): string {
    return `${shown} of ${total} online`;
}
