// The fixed choices and labels of the Settings page, and the small rules behind them: which cache
// limits and target versions are offered, where a data-folder backup came from, and where a moved
// manager folder ends up. Pure functions; no state.

import type { Os, PathSource } from "../bindings";
import { formatBytes } from "../lib/formatNumbers";

export const PATH_SOURCE_LABELS: Readonly<Record<PathSource, string>> = {
    userSetting: "Chosen by you",
    legacyConfig: "From your old settings",
    customPointer: "Custom folder",
    detected: "Detected",
    default: "Default location",
};

export const OS_LABELS: Readonly<Record<Os, string>> = {
    windows: "Windows",
    macos: "macOS",
    linux: "Linux",
};

export interface Choice<T> {
    value: T;
    label: string;
}

export const KEEP_BACKUP_CHOICES: readonly Choice<number>[] = [0, 3, 5, 10, 20].map((n) => ({
    value: n,
    label: n === 0 ? "all backups" : `the newest ${n}`,
}));

const CACHE_LIMITS = [0, 512, 1024, 2048, 5120, 10240];

export function cacheLimitLabel(megabytes: number): string {
    return megabytes === 0 ? "Don't keep any" : `Up to ${formatBytes(megabytes * 1024 * 1024)}`;
}

/** The fixed limits, plus the stored one when it is another, in ascending order. */
export function cacheLimitChoices(current: number): Choice<number>[] {
    const values = CACHE_LIMITS.includes(current) ? CACHE_LIMITS : [...CACHE_LIMITS, current];
    return [...values].sort((a, b) => a - b).map((value) => ({ value, label: cacheLimitLabel(value) }));
}

const THEME_LABELS: readonly Choice<string>[] = [
    { value: "darkVs", label: "Dark VS" },
    { value: "dark", label: "Dark" },
    { value: "light", label: "Light" },
    { value: "custom", label: "Custom" },
];

/** "Custom" only when the settings hold a custom palette. */
export function themeChoices(hasCustomPalette: boolean): Choice<string>[] {
    return THEME_LABELS.filter((choice) => choice.value !== "custom" || hasCustomPalette);
}

export interface TargetVersionChoices {
    installed: Choice<string>;
    any: Choice<string>;
    /** The group "A specific game version". */
    specific: Choice<string>[];
}

/**
 * The installed game (the empty text), any version ("latest"), and each listed stable version
 * newest first; a stored specific target the Mod DB no longer lists is put first.
 */
export function targetVersionChoices(
    target: string | null,
    gameVersion: string | null,
    listed: readonly string[],
): TargetVersionChoices {
    const versions = [...listed];
    if (target && target !== "latest" && !versions.includes(target)) {
        versions.unshift(target);
    }
    return {
        installed: { value: "", label: `The installed game (${gameVersion ?? "unknown"})` },
        any: { value: "latest", label: "Any game version" },
        specific: versions.map((version) => ({ value: version, label: `Vintage Story ${version}` })),
    };
}

function normalisedFolder(path: string): string {
    return path.replace(/\\/g, "/").replace(/\/+$/, "");
}

/** Whether a backup's source folder is the current data folder; only Windows ignores case. */
export function isSameDataFolder(source: string | null, dataDir: string | null, os: Os): boolean {
    if (!source || !dataDir) return false;
    const a = normalisedFolder(source);
    const b = normalisedFolder(dataDir);
    return os === "windows" ? a.toLowerCase() === b.toLowerCase() : a === b;
}

/** The folder a move into `parent` makes, as the player is shown it. */
export function managerFolderTarget(parent: string, os: Os): string {
    const separator = os === "windows" ? "\\" : "/";
    const trimmed = parent.replace(/[\\/]+$/, "");
    return `${trimmed}${separator}${os === "linux" ? "tovrin" : "Tovrin"}`;
}

export const QUICK_SWITCH_CONFIG_CHOICES: readonly Choice<string>[] = [
    { value: "keep-configs", label: "Keep my config files" },
    { value: "use-list-configs", label: "Use the modlist's config files" },
];
