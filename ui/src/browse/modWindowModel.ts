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

/** A note under the actions: a fact (the mod is installed) or a warning about the release. */
export interface ReleaseNote {
    text: string;
    warning: boolean;
}

export function releaseNotes(
    installed: boolean,
    info: ModDbInfo | null | undefined,
    chosen: string,
): ReleaseNote[] {
    if (installed) return [{ text: "Already installed.", warning: false }];
    const notes: ReleaseNote[] = [];
    const target = targetRelease(info, chosen);
    if (target && !target.compatible) {
        notes.push({
            text: `${target.version} is tagged for ${gameVersionRange(target.gameVersions)}, not your target game version.`,
            warning: true,
        });
    }
    if (!defaultRelease(info) && (info?.releases.length ?? 0) > 0 && !chosen) {
        notes.push({ text: "No release for your game version.", warning: true });
    }
    return notes;
}
