// How a release is named in the "Other versions" choice.

import type { ModDbRelease } from "../bindings";

export function releaseOptionLabel(
    release: Pick<ModDbRelease, "version" | "compatible">,
    installed: string | null,
    cached: readonly string[],
): string {
    let label = release.version;
    if (release.version === installed) label += " (installed)";
    if (!release.compatible) label += " (other game version)";
    if (cached.includes(release.version)) label += " (cached)";
    return label;
}
