// Texts the Modlists page makes from a list: the export file name it proposes and the server
// install commands it copies.

import type { ExportFormat, ModlistModView } from "../bindings";

/** The name with < > : / \ | ? * and the double quote made underscores, then the format. */
export function exportFileName(name: string, format: ExportFormat): string {
    return `${name.replace(/[<>:/\\|?*"]/g, "_")}.${format}`;
}

// A followed list is another player's text and every pasted line is a server command, so an id
// or version holding white space or a control character could smuggle a second command in.
const UNSAFE = /[\s\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u;

function safeEntry(mod: ModlistModView): mod is ModlistModView & { version: string } {
    return !!mod.version && mod.modId !== "" && !UNSAFE.test(mod.modId) && !UNSAFE.test(mod.version);
}

export function hasServerCommands(mods: readonly ModlistModView[]): boolean {
    return mods.some((mod) => !!mod.version);
}

/** One "/moddb install {modId}@{version}" line per mod with a version, in list order. */
export function serverCommands(mods: readonly ModlistModView[]): string {
    return mods
        .filter(safeEntry)
        .map((mod) => `/moddb install ${mod.modId}@${mod.version}`)
        .join("\n");
}
