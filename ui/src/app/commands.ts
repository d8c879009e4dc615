// The commands the application shell calls, with the shapes it reads, until the generated
// bindings (../bindings.ts) declare them. Every binding follows the generated ones exactly: the
// arguments go as one object with camelCase keys; a fallible command resolves to a
// `CommandResult` (a failed command is a value, a failure of the channel itself rejects); a plain
// command resolves to its value or to nothing. Once the generated file holds these names, this
// module only re-exports them from there.

import { desktopShell } from "../shell/desktopShell";
import type { DetectedPath, Os } from "../bindings";

/** What the binding of a command that can fail resolves to: its value, or its error. */
export type CommandResult<T, E> = { status: "ok"; data: T } | { status: "error"; error: E };

/** The error of every failing command: a plain message. */
export type AppError = {
    message: string;
};

/** Name and version of the manager. */
export type AppInfo = {
    name: string;
    version: string;
};

/** A newer release of the manager. */
export type ManagerUpdate = {
    version: string;
    /** The release page, for notes and manual downloads. */
    pageUrl: string | null;
    /** Release notes in Markdown. */
    notes: string | null;
    /** True when the update can be installed in place; false means the user downloads it. */
    canInstall: boolean;
};

/** Which known folder `open_known_folder` opens; the page never passes raw paths to open. */
export type KnownFolder =
    | "manager"
    | "data"
    | "game"
    | "mods"
    | "logs"
    | "modlists"
    | "modConfig"
    | "dataBackups"
    | "saves"
    | "worldBackups"
    | "appLogs"
    | "appLogFile";

/** How bad a message from the page is. */
export type UiLogLevel = "error" | "warn" | "info";

/** A game profile; the active profile's values live in the top-level settings fields. */
export type Profile = {
    name: string;
    gameDirectory: string | null;
    dataDirectory: string | null;
    targetGameVersion: string | null;
    customShortcutPath: string | null;
};

/** The play-session memory kept in the settings. */
export type UsageState = {
    counted: number[];
    longSessions: number;
    mods: { [key in string]: number };
};

/** The content of the settings file (keys of newer versions may appear at the top level too). */
export type Settings = {
    schemaVersion: number;
    gameDirectory: string | null;
    dataDirectory: string | null;
    closeAfterLaunch: boolean;
    offlineMode: boolean;
    targetGameVersion: string | null;
    requireExactVersionMatch: boolean;
    modCacheLimitMb: number;
    skippedModVersions: { [key in string]: string };
    updateExclusions: string[];
    favouriteMods: string[];
    legacyPreferencesImported: boolean;
    hiddenOnlineModlists: string[];
    hiddenOnlineAuthors: string[];
    modUsageTracking: boolean;
    modUsageScanned: boolean;
    modUsage: UsageState;
    autoDataBackups: boolean;
    maxDataBackups: number;
    dataBackupLocation: string | null;
    theme: string;
    customPalette: { [key in string]: string };
    profiles: Profile[];
    activeProfile: string;
    verboseLogging: boolean;
    legacyM5Imported: boolean;
    customShortcutPath: string | null;
    legacyShortcutImported: boolean;
};

/** The reply of every settings command. */
export type DetectedEnvironment = {
    os: Os;
    settings: Settings;
    managerDir: DetectedPath;
    dataDir: DetectedPath | null;
    gameDir: DetectedPath | null;
    gameExecutable: string | null;
    gameVersion: string | null;
    legacyProfile: string | null;
    warnings: string[];
};

async function fallible<T>(
    command: string,
    args: Record<string, unknown>,
): Promise<CommandResult<T, AppError>> {
    try {
        const data = (await desktopShell().invoke(command, args)) as T;
        return { status: "ok", data };
    } catch (e) {
        if (e instanceof Error) throw e;
        return { status: "error", error: e as AppError };
    }
}

export const commandBindings = {
    async appInfo(): Promise<AppInfo> {
        return (await desktopShell().invoke("app_info", {})) as AppInfo;
    },
    getEnvironment(): Promise<CommandResult<DetectedEnvironment, AppError>> {
        return fallible("get_environment", {});
    },
    openKnownFolder(folder: KnownFolder): Promise<CommandResult<null, AppError>> {
        return fallible("open_known_folder", { folder });
    },
    launchGame(): Promise<CommandResult<boolean, AppError>> {
        return fallible("launch_game", {});
    },
    managerUpdate(): Promise<CommandResult<ManagerUpdate | null, AppError>> {
        return fallible("manager_update", {});
    },
    installManagerUpdate(): Promise<CommandResult<null, AppError>> {
        return fallible("install_manager_update", {});
    },
    openUrl(url: string): Promise<CommandResult<null, AppError>> {
        return fallible("open_url", { url });
    },
    async logFromUi(level: UiLogLevel, message: string): Promise<void> {
        await desktopShell().invoke("log_from_ui", { level, message });
    },
};

/**
 * The value of a command that succeeded. For one that failed, throws an Error whose message
 * is the error's `message`.
 */
export async function unwrapResult<T, E extends { message: string }>(
    result: Promise<CommandResult<T, E>>,
): Promise<T> {
    const outcome = await result;
    if (outcome.status === "error") {
        const error: unknown = outcome.error;
        throw new Error(typeof error === "string" ? error : outcome.error.message);
    }
    return outcome.data;
}
