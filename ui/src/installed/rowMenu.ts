// The row menu of the installed mods table, acting on the selection when the row is selected,
// else on the row alone.

import type { InstalledMod } from "../bindings";
import type { MenuGroupInput } from "../lib/menuModel";
import { isManageable } from "./modStatus";
import type { Summaries } from "./shownMods";

export interface RowMenuActions {
    busy: boolean;
    summaries: Summaries;
    canEditConfig: boolean;
    switchMods: (mods: InstalledMod[], active: boolean) => void;
    update: (mods: InstalledMod[]) => void;
    reveal: (mod: InstalledMod) => void;
    openWebsite: (mod: InstalledMod) => void;
    editConfig: (mod: InstalledMod) => void;
    copyPaths: (mods: InstalledMod[]) => void;
    remove: (mods: InstalledMod[]) => void;
}

export function rowMenuLabel(mods: readonly InstalledMod[]): string {
    return mods.length === 1 ? `Actions for ${mods[0]!.name}` : "Selected mod actions";
}

export function rowMenuGroups(mods: InstalledMod[], actions: RowMenuActions): MenuGroupInput[] {
    const one = mods.length === 1 ? mods[0]! : null;
    const off = mods.filter((mod) => isManageable(mod) && !mod.isActive);
    const on = mods.filter((mod) => isManageable(mod) && mod.isActive);
    const offered = mods.filter((mod) => !!actions.summaries.get(mod.key)?.update);
    const { busy } = actions;
    return [
        [
            off.length > 0 && {
                label: one ? "Enable" : "Enable selected",
                disabled: busy,
                run: () => actions.switchMods(off, true),
            },
            on.length > 0 && {
                label: one ? "Disable" : "Disable selected",
                disabled: busy,
                run: () => actions.switchMods(on, false),
            },
            offered.length > 0 && {
                label: one ? "Update…" : "Update selected…",
                disabled: busy,
                run: () => actions.update(offered),
            },
        ],
        [
            one && { label: "Show in folder", run: () => actions.reveal(one) },
            !!one?.website && { label: "Open website", run: () => actions.openWebsite(one) },
            !!one && one.modId !== "" && actions.canEditConfig && {
                label: "Edit config…",
                run: () => actions.editConfig(one),
            },
            {
                label: one ? "Copy file path" : "Copy file paths",
                run: () => actions.copyPaths(mods),
            },
        ],
        [
            {
                label: one ? "Delete…" : "Delete selected…",
                danger: true,
                disabled: busy,
                run: () => actions.remove(mods),
            },
        ],
    ];
}
