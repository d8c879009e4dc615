// A mod's card for the mods table's tests: nothing known but what a case gives.

import type { ModTableCard } from "./modTableRow";

export function modCard(
    modId: string,
    installedVersion: string | null,
    libraryVersions: string[] = [],
    extra: Partial<ModTableCard> = {},
): ModTableCard {
    return {
        modId,
        name: null,
        author: null,
        side: null,
        logoUrl: null,
        pageUrl: null,
        downloads: null,
        notOnModDb: false,
        installedVersion,
        libraryVersions,
        ...extra,
    };
}
