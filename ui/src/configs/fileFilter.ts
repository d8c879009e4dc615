// The file list's filter: a file passes when its path, mod id or mod name contains the trimmed,
// lower-cased text.

import type { ConfigCandidate } from "../bindings";

export function filterConfigFiles(files: readonly ConfigCandidate[], filter: string): ConfigCandidate[] {
    const needle = filter.trim().toLowerCase();
    if (needle === "") return [...files];
    return files.filter((file) =>
        [file.relativePath, file.modId ?? "", file.modName ?? ""].some((text) => text.toLowerCase().includes(needle)),
    );
}
