// Small worlds and stored lists for the Worlds page's tests.

import type { ModlistSummary, WorldLaunch, WorldSummary } from "../bindings";

export function testWorld(change: Partial<WorldSummary> = {}): WorldSummary {
    return {
        id: "fjord",
        name: "Fjord",
        fileName: "Fjord.vcdbs",
        path: "/saves/Fjord.vcdbs",
        sizeBytes: 4096,
        modifiedMs: 1_700_000_000_000,
        linkedModlist: null,
        launches: [],
        backups: [],
        backupsBytes: 0,
        hasBeforeRestore: false,
        ...change,
    };
}

export function testLaunch(change: Partial<WorldLaunch> = {}): WorldLaunch {
    return {
        atMs: 1_700_000_000_000,
        source: "worlds",
        gameVersion: "1.21.5",
        linkedModlist: null,
        mods: [],
        backup: null,
        matched: null,
        ...change,
    };
}

export function testList(change: Partial<ModlistSummary> = {}): ModlistSummary {
    return {
        id: "farming.json",
        kind: "modlist",
        fileName: "farming.json",
        name: "Farming",
        description: null,
        icon: null,
        iconColor: null,
        version: null,
        gameVersion: null,
        uploader: null,
        modifiedMs: null,
        mods: [],
        configCount: 0,
        hasVersions: true,
        error: null,
        group: null,
        active: false,
        downloadsNeeded: 0,
        subscription: null,
        published: null,
        ...change,
    };
}
