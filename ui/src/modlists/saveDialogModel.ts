// What the save-modlist dialog works out from its inputs: whether the typed name replaces a saved
// list, which config files it offers and in which order, the three quick choices, and the request
// it sends.

import type { ConfigCandidate, DisabledMod, ModlistSummary, SaveModlistRequest } from "../bindings";

/** A saved list of kind `modlist` with the same trimmed name, letter case ignored. */
export function sameNamedList(name: string, lists: readonly ModlistSummary[]): ModlistSummary | undefined {
    const wanted = name.trim().toLowerCase();
    if (wanted === "") return undefined;
    return lists.find((list) => list.kind === "modlist" && list.name.trim().toLowerCase() === wanted);
}

/** The candidates whose mod is not disabled: the ones matched to a mod first, then the others. */
export function offeredConfigs(
    configs: readonly ConfigCandidate[],
    disabled: readonly DisabledMod[],
): { matched: ConfigCandidate[]; unmatched: ConfigCandidate[] } {
    const off = new Set(disabled.map((mod) => mod.modId.toLowerCase()));
    const offered = configs.filter((config) => !config.modId || !off.has(config.modId.toLowerCase()));
    return {
        matched: offered.filter((config) => config.modId !== null),
        unmatched: offered.filter((config) => config.modId === null),
    };
}

export type QuickChoice = "yours" | "all" | "none";

export function quickChoice(choice: QuickChoice, offered: ReturnType<typeof offeredConfigs>): Set<string> {
    if (choice === "none") return new Set();
    const chosen = choice === "yours" ? offered.matched : [...offered.matched, ...offered.unmatched];
    return new Set(chosen.map((config) => config.relativePath));
}

/** "1 disabled mod is left out", "3 disabled mods are left out". */
export function disabledNote(count: number): string {
    return count === 1 ? "1 disabled mod is left out" : `${count} disabled mods are left out`;
}

export function disabledModLine(mod: DisabledMod): string {
    return mod.name === mod.modId ? mod.name : `${mod.name} (${mod.modId})`;
}

export interface SaveForm {
    name: string;
    description: string;
    uploader: string;
    gameVersion: string;
    icon: string | null;
    iconColor: string | null;
}

function orNull(text: string): string | null {
    return text.trim() === "" ? null : text;
}

export function saveRequest(
    form: SaveForm,
    chosen: ReadonlySet<string>,
    offered: ReturnType<typeof offeredConfigs>,
    replaces: boolean,
): SaveModlistRequest {
    const configs = [...offered.matched, ...offered.unmatched]
        .filter((config) => chosen.has(config.relativePath))
        .map((config) => ({ relativePath: config.relativePath, modId: config.modId }));
    return {
        name: form.name,
        description: orNull(form.description),
        gameVersion: orNull(form.gameVersion),
        uploader: orNull(form.uploader),
        configs,
        overwrite: replaces,
        icon: form.icon,
        iconColor: form.iconColor,
    };
}
