// The modlist builder's draft as data: its entries, the fingerprint that tells unsaved changes
// apart, and the field-by-field reader of the stored draft ("tovrin-builder" in local storage),
// which keeps what it can of a damaged draft instead of dropping all of it. Pure.

export type BuilderSortKey = "name" | "version" | "library" | "author" | "side";
export type BuilderSortDirection = "asc" | "desc";

export interface BuilderEntry {
    modId: string;
    version: string | null;
    compatible: boolean | null;
    name: string | null;
    author: string | null;
    side: string | null;
    logoUrl: string | null;
    downloads: number | null;
}

export interface BuilderState {
    open: boolean;
    sourceId: string | null;
    name: string;
    entries: BuilderEntry[];
    baseline: string;
    sortKey: BuilderSortKey | null;
    sortDirection: BuilderSortDirection;
}

const SORT_KEYS: readonly BuilderSortKey[] = ["name", "version", "library", "author", "side"];

/** The draft's identity: its source, its name while it is new, and its mods with versions. */
export function fingerprint(state: Pick<BuilderState, "sourceId" | "name" | "entries">): string {
    const keys = state.entries.map((entry) => `${entry.modId.toLowerCase()}@${entry.version ?? ""}`).sort();
    return JSON.stringify([state.sourceId, state.sourceId === null ? state.name.trim() : "", keys]);
}

export function hasUnsavedChanges(state: BuilderState): boolean {
    return fingerprint(state) !== state.baseline;
}

export const EMPTY_FINGERPRINT = fingerprint({ sourceId: null, name: "", entries: [] });

export function emptyDraft(): BuilderState {
    return { open: true, sourceId: null, name: "", entries: [], baseline: EMPTY_FINGERPRINT, sortKey: null, sortDirection: "asc" };
}

const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

function readEntry(value: unknown): BuilderEntry | null {
    if (typeof value !== "object" || value === null) return null;
    const item = value as Record<string, unknown>;
    if (typeof item.modId !== "string" || item.modId === "") return null;
    return {
        modId: item.modId,
        version: textOrNull(item.version),
        compatible: typeof item.compatible === "boolean" ? item.compatible : null,
        name: textOrNull(item.name),
        author: textOrNull(item.author),
        side: textOrNull(item.side),
        logoUrl: textOrNull(item.logoUrl),
        downloads: typeof item.downloads === "number" && Number.isFinite(item.downloads) ? item.downloads : null,
    };
}

/** The stored draft's text read field by field; nothing or unreadable JSON gives the empty draft. */
export function readStoredDraft(text: string | null): BuilderState {
    if (text === null) return emptyDraft();
    let stored: unknown;
    try {
        stored = JSON.parse(text);
    } catch {
        return emptyDraft();
    }
    if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return emptyDraft();
    const value = stored as Record<string, unknown>;
    const entries = Array.isArray(value.entries)
        ? value.entries.map(readEntry).filter((entry): entry is BuilderEntry => entry !== null)
        : [];
    return {
        open: value.open !== false,
        sourceId: textOrNull(value.sourceId),
        name: typeof value.name === "string" ? value.name : "",
        entries: uniqueEntries(entries),
        baseline: typeof value.baseline === "string" ? value.baseline : EMPTY_FINGERPRINT,
        sortKey: SORT_KEYS.includes(value.sortKey as BuilderSortKey) ? (value.sortKey as BuilderSortKey) : null,
        sortDirection: value.sortDirection === "desc" ? "desc" : "asc",
    };
}

/** The entries with later repeats of a mod id (ignoring case) left out. */
export function uniqueEntries(entries: readonly BuilderEntry[]): BuilderEntry[] {
    const seen = new Set<string>();
    return entries.filter((entry) => {
        const key = entry.modId.toLowerCase();
        if (seen.has(key)) return false;
        seen.add(key);
        return true;
    });
}

/** A builder entry made from a catalogue card: its mod and what the card knows, no version. */
export function entryFromCard(card: {
    modId: string;
    name: string;
    author: string | null;
    side: string | null;
    downloads: number;
}, picture: string | null): BuilderEntry {
    return {
        modId: card.modId,
        version: null,
        compatible: null,
        name: card.name,
        author: card.author,
        side: card.side,
        logoUrl: picture,
        downloads: card.downloads,
    };
}
