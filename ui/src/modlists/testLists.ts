// Stored-list summaries for the modlist tests: a saved list with the given fields over defaults.

import type { ModlistSummary } from "../bindings";

export function storedList(fields: Partial<ModlistSummary> & { name: string }): ModlistSummary {
    return {
        id: `Modlists/${fields.name}.json`,
        kind: "modlist",
        fileName: `${fields.name}.json`,
        description: null,
        icon: null,
        iconColor: null,
        version: null,
        gameVersion: null,
        uploader: null,
        modifiedMs: null,
        mods: [],
        configCount: 0,
        hasVersions: false,
        error: null,
        group: null,
        active: false,
        downloadsNeeded: 0,
        subscription: null,
        published: null,
        ...fields,
    };
}
