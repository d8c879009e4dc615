// Whether the version a modlist names for a mod is already on this machine: installed, kept in
// the mod library, another version installed, or still to be downloaded. Read from what the
// back end knows of the mod (its card); without a card nothing is known. Pure.

export interface LibraryCardFacts {
    installedVersion: string | null;
    libraryVersions: readonly string[];
}

export interface LibraryState {
    label: string | null;
    detail: string | null;
    /** Orders the states for sorting, best first; 4 is "nothing known". */
    rank: number;
    /** The version is on this machine without a download. */
    present: boolean;
}

const INSTALLED: LibraryState = { label: "Installed", detail: "This version is installed", rank: 0, present: true };
const NOT_DOWNLOADED: LibraryState = {
    label: "Not downloaded",
    detail: "Loading the list downloads it",
    rank: 3,
    present: false,
};
export const UNKNOWN_LIBRARY_STATE: LibraryState = { label: null, detail: null, rank: 4, present: false };

/** The library state of `version` (null: the newest compatible release) given the mod's card. */
export function libraryState(version: string | null, card: LibraryCardFacts | undefined): LibraryState {
    if (!card) return UNKNOWN_LIBRARY_STATE;
    const { installedVersion, libraryVersions } = card;
    if (version !== null) {
        if (installedVersion === version) return INSTALLED;
        if (libraryVersions.includes(version)) {
            return { label: "In library", detail: "This version is kept in the mod library", rank: 1, present: true };
        }
        if (installedVersion !== null) {
            return { label: "Other version", detail: `${installedVersion} is installed`, rank: 2, present: false };
        }
        return NOT_DOWNLOADED;
    }
    if (installedVersion !== null) return INSTALLED;
    if (libraryVersions.length > 0) {
        return {
            label: "In library",
            detail: `Kept in the mod library: ${libraryVersions.join(", ")}`,
            rank: 1,
            present: true,
        };
    }
    return NOT_DOWNLOADED;
}
