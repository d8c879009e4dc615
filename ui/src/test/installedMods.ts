// Small fixtures of installed mods and their Mod DB summaries for the page's tests.

import type { InstalledMod, ModDbSummary } from "../bindings";

export function installedMod(fields: Partial<InstalledMod> & { key: string }): InstalledMod {
    return {
        modId: fields.key,
        name: fields.key,
        manifestName: null,
        version: "1.0.0",
        networkVersion: null,
        description: null,
        website: null,
        authors: [],
        contributors: [],
        dependencies: [],
        side: null,
        requiredOnClient: null,
        requiredOnServer: null,
        sourcePath: `/mods/${fields.key}.zip`,
        sourceKind: "zip",
        fileName: `${fields.key}.zip`,
        sizeBytes: 1,
        modifiedMs: 0,
        iconKey: null,
        error: null,
        loadError: null,
        missingDependencies: [],
        dependencyHasErrors: false,
        duplicates: [],
        isActive: true,
        ...fields,
    };
}

export function modDbSummary(fields: Partial<ModDbSummary> = {}): ModDbSummary {
    return {
        modId: "x",
        assetId: null,
        pageUrl: null,
        logoUrl: null,
        tags: [],
        downloads: null,
        side: null,
        latestVersion: null,
        latestCompatibleVersion: null,
        installedReleaseGameVersions: [],
        installedMayBeIncompatible: false,
        update: null,
        skippedVersion: null,
        excludedFromBulkUpdate: false,
        releaseCount: 0,
        fetchedMs: 0,
        ...fields,
    };
}

export const offer = (version: string) => ({ version, compatible: true, message: `Update to ${version}` });
