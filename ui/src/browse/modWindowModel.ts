// What the mod window works out from the details: the default and the target release, the page
// link, the extra links, the side text and the notes under the actions. Pure.

import type { BrowseEntry, ModDbInfo, ModDbRelease } from "../bindings";
import { gameVersionRange } from "../lib/words";
import { modPageUrl } from "./browseTexts";

export function defaultRelease(info: ModDbInfo | null | undefined): ModDbRelease | null {
    if (!info || info.latestCompatibleIndex === null) return null;
    return info.releases[info.latestCompatibleIndex] ?? null;
}

export function targetRelease(info: ModDbInfo | null | undefined, chosen: string): ModDbRelease | null {
    if (chosen && info) return info.releases.find((release) => release.version === chosen) ?? null;
    return defaultRelease(info);
}

export function pageLink(info: ModDbInfo | null | undefined, entry: Pick<BrowseEntry, "urlAlias" | "assetId">): string | null {
    return info?.pageUrl || modPageUrl(entry);
}

export function extraLinks(info: ModDbInfo | null | undefined): Array<{ label: string; url: string }> {
    if (!info) return [];
    const links: Array<[string, string | null]> = [
        ["Homepage", info.homepageUrl],
        ["Source code", info.sourceCodeUrl],
        ["Issues", info.issueTrackerUrl],
        ["Wiki", info.wikiUrl],
    ];
    return links.filter((link): link is [string, string] => !!link[1]).map(([label, url]) => ({ label, url }));
}

export function sideText(side: string | null | undefined): string | null {
    if (!side) return null;
    const known: Record<string, string> = { both: "client and server", client: "client only", server: "server only" };
    return known[side.toLowerCase()] ?? side;
}

export function releaseNotes(
    installed: boolean,
    info: ModDbInfo | null | undefined,
    chosen: string,
): string[] {
    if (installed) return ["Already installed."];
    const notes: string[] = [];
    const target = targetRelease(info, chosen);
    if (target && !target.compatible) {
        notes.push(`${target.version} is tagged for ${gameVersionRange(target.gameVersions)}, not your target game version.`);
    }
    if (!defaultRelease(info) && (info?.releases.length ?? 0) > 0 && !chosen) {
        notes.push("No release for your game version.");
    }
    return notes;
}
