// A detected environment as the back end answers it, with everything found, for tests to adjust.

import type { DetectedEnvironment, Settings } from "../app/commands";

export function testSettings(overrides: Partial<Settings> = {}): Settings {
    return {
        schemaVersion: 1,
        gameDirectory: null,
        dataDirectory: null,
        closeAfterLaunch: false,
        offlineMode: false,
        targetGameVersion: null,
        requireExactVersionMatch: false,
        modCacheLimitMb: 1024,
        skippedModVersions: {},
        updateExclusions: [],
        favouriteMods: [],
        legacyPreferencesImported: false,
        hiddenOnlineModlists: [],
        hiddenOnlineAuthors: [],
        hiddenOnlineAuthorIds: [],
        modUsageTracking: true,
        modUsageScanned: false,
        modUsage: { counted: [], longSessions: 0, mods: {} },
        autoDataBackups: false,
        maxDataBackups: 0,
        dataBackupLocation: null,
        theme: "darkVs",
        customPalette: {},
        profiles: [],
        activeProfile: "Default",
        verboseLogging: false,
        legacyM5Imported: false,
        customShortcutPath: null,
        legacyShortcutImported: false,
        ...overrides,
    };
}

export function testEnvironment(
    overrides: Partial<DetectedEnvironment> = {},
    settings: Partial<Settings> = {},
): DetectedEnvironment {
    return {
        os: "linux",
        settings: testSettings(settings),
        managerDir: { path: "/home/player/.config/Tovrin", source: "default", exists: true },
        dataDir: { path: "/home/player/.config/VintagestoryData", source: "detected", exists: true },
        gameDir: { path: "/opt/vintagestory", source: "detected", exists: true },
        gameExecutable: "/opt/vintagestory/Vintagestory",
        gameVersion: "1.21.5",
        legacyProfile: null,
        warnings: [],
        ...overrides,
    };
}

/** The data folder as detected when it is not there. */
export const MISSING_DATA_FOLDER = {
    path: "/home/player/.config/VintagestoryData",
    source: "default",
    exists: false,
} as const;
