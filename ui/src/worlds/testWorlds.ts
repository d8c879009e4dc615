// Small worlds and stored lists for the Worlds page's tests.

import type { ModlistSummary, WorldLaunch, WorldSummary } from "../bindings";
import { storedList } from "../modlists/testLists";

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
    return storedList({
        id: "farming.json",
        fileName: "farming.json",
        hasVersions: true,
        ...change,
        name: change.name ?? "Farming",
    });
}
