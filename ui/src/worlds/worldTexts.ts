// What the Worlds page says about a world: its linked list, the difference text of a launch's
// match, the search, and the lines of a launch row. Pure functions over the replies.

import type { LaunchMod, ModlistMatch, ModlistSummary, WorldLaunch, WorldSummary } from "../bindings";
import { countedWord } from "../lib/words";

/** The list a world is linked to, as far as the stored lists know it. */
export type LinkedList =
    | { kind: "none" }
    | { kind: "missing"; id: string }
    | { kind: "list"; list: ModlistSummary };

export function linkedListOf(world: WorldSummary, lists: readonly ModlistSummary[] | undefined): LinkedList {
    if (world.linkedModlist === null || lists === undefined) return { kind: "none" };
    const list = lists.find((candidate) => candidate.id === world.linkedModlist);
    return list ? { kind: "list", list } : { kind: "missing", id: world.linkedModlist };
}

/** How a launch's versions differ from the list it matched; null when they are the same. */
export function differenceText(match: ModlistMatch): string | null {
    const older = match.differences.filter((difference) => difference.older).length;
    const newer = match.differences.length - older;
    switch (match.status) {
        case "exact":
            return null;
        case "olderVersions":
            return `older versions of ${countedWord(older, "mod")}`;
        case "newerVersions":
            return `newer versions of ${countedWord(newer, "mod")}`;
        case "mixedVersions":
            return `${older} older and ${newer} newer mod ${match.differences.length === 1 ? "version" : "versions"}`;
    }
}

export function newestLaunch(world: WorldSummary): WorldLaunch | null {
    return world.launches[0] ?? null;
}

/** The match of the newest launch, when it found a saved list. */
export function newestMatch(world: WorldSummary): ModlistMatch | null {
    return newestLaunch(world)?.matched ?? null;
}

/** Every word of the search is in the world's name or the names of its lists. */
export function matchesSearch(world: WorldSummary, linked: LinkedList, search: string): boolean {
    const words = search.toLowerCase().split(/\s+/).filter((word) => word !== "");
    if (words.length === 0) return true;
    const haystack = [world.name, linked.kind === "list" ? linked.list.name : "", newestMatch(world)?.name ?? ""]
        .join(" ")
        .toLowerCase();
    return words.every((word) => haystack.includes(word));
}

/** The card's second row: what the world was last played with. */
export function lastPlayedText(world: WorldSummary): string {
    const launch = newestLaunch(world);
    if (!launch) return "Not played since the manager started tracking";
    return launch.matched ? `Last played with ${launch.matched.name}` : `Last played with ${countedWord(launch.mods.length, "mod")}`;
}

export function linkText(linked: LinkedList): string {
    switch (linked.kind) {
        case "none":
            return "No modlist linked";
        case "missing":
            return "Linked modlist is gone";
        case "list":
            return `Linked to ${linked.list.name}`;
    }
}

export function backupsFact(world: WorldSummary): string {
    return world.backups.length === 0 ? "No backups" : countedWord(world.backups.length, "backup");
}

/** "VS {version}" and "picked in the game", joined by " · ". */
export function launchSourceText(launch: WorldLaunch): string {
    const parts = [];
    if (launch.gameVersion) parts.push(`VS ${launch.gameVersion}`);
    if (launch.source === "game") parts.push("picked in the game");
    return parts.join(" · ");
}

/** What a launch without a matched list was played with. */
export function unmatchedModsText(mods: readonly LaunchMod[]): string {
    return mods.length === 0 ? "No mods" : `${countedWord(mods.length, "mod")}, not a saved modlist`;
}

/** The title of a launch's folding part. */
export function launchDetailsTitle(launch: WorldLaunch): string {
    return (launch.matched?.differences.length ?? 0) > 0 ? "Versions and mods" : countedWord(launch.mods.length, "mod");
}

export function launchModText(mod: LaunchMod): string {
    return mod.version ? `${mod.name} ${mod.version}` : mod.name;
}
