// What the installed mods page offers the parts it draws (menus, details pane, table): the
// actions on mods, and the state of the calls the parts show.

import type { DependencyFixReport, FlagChange, InstalledMod, SkipChange } from "../bindings";

export interface PreferenceChange {
    updateExcluded?: FlagChange;
    skip?: SkipChange;
}

export interface ModPageActions {
    busy: boolean;
    switchMods: (mods: InstalledMod[], active: boolean) => void;
    /** Opens the update dialog with these mods. */
    update: (mods: InstalledMod[]) => void;
    /** Asks, then moves the mods to the bin. */
    remove: (mods: InstalledMod[]) => void;
    /** Resolves with the failure's message, or null. */
    reveal: (mod: InstalledMod) => Promise<string | null>;
    openWebsite: (mod: InstalledMod) => Promise<string | null>;
    editConfig: ((mod: InstalledMod) => void) | null;
    clearSelection: () => void;
    preferences: (change: PreferenceChange) => void;
    preferencesRunning: boolean;
    fixDependencies: (mod: InstalledMod) => void;
    /** The key whose dependencies are being fixed, or null. */
    fixingKey: string | null;
    /** The last fix's key and report (or null after a failure). */
    fixResult: { key: string; report: DependencyFixReport | null } | null;
    installVersion: (mod: InstalledMod, version: string) => void;
}
