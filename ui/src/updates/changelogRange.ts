// Which releases a changelog shows between the installed version and a target: the target and
// the releases below it that are newer than the installed one, at most 15. Releases come newest
// first, as the Mod DB lists them.

import { compareVersions } from "../lib/compareVersions";

export const MAX_CHANGELOG_RELEASES = 15;

export interface ReleaseLike {
    version: string;
}

export function changelogRange<R extends ReleaseLike>(
    installed: string | null,
    target: string,
    releases: readonly R[],
): R[] {
    const at = releases.findIndex((release) => release.version === target);
    if (at < 0) return [];
    const targetRelease = releases[at]!;
    if (installed !== null && compareVersions(target, installed) <= 0) return [targetRelease];
    const range: R[] = [];
    for (const release of releases.slice(at)) {
        if (installed !== null && (release.version === installed || compareVersions(release.version, installed) <= 0)) {
            break;
        }
        if (compareVersions(release.version, target) > 0) continue;
        range.push(release);
        if (range.length === MAX_CHANGELOG_RELEASES) break;
    }
    return range;
}
