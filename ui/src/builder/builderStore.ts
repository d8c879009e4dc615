// The modlist builder's store, one per window: the draft, the mod ids whose versions are being
// looked up, and every operation on them. Each change replaces the state, tells every subscribed
// view at once and writes the stored draft 100 ms after the last change; `flush` writes it at
// once (the page calls it when the window is hidden or closed). Version lookups may overlap: an
// id being looked up is not sent again, and an answer only fills an entry that is still there
// and still has no version, so a removed entry never comes back. Page thread only.

import { BUILDER_DRAFT_KEY } from "../lib/storageKeys";
import {
    EMPTY_FINGERPRINT,
    fingerprint,
    readStoredDraft,
    uniqueEntries,
    type BuilderEntry,
    type BuilderSortKey,
    type BuilderState,
} from "./builderDraft";

export const DRAFT_WRITE_DELAY_MS = 100;

export interface ResolvedVersion {
    modId: string;
    version: string | null;
    compatible: boolean;
}

/** What a name lookup tells of a mod (a `modlist_mod_cards` card). */
export interface ResolvedCard {
    modId: string;
    name: string | null;
    author: string | null;
    side: string | null;
    logoUrl: string | null;
    downloads: number | null;
}

/** What loading and saving read of a saved modlist. */
export interface StoredModlist {
    id: string;
    name: string;
    mods: ReadonlyArray<{ modId: string; version: string | null }>;
}

export interface BuilderStoreOptions {
    storage: Pick<Storage, "getItem" | "setItem"> | null;
    /** Looks up the newest compatible versions; without it entries keep "newest". */
    resolveVersions?: (modIds: string[]) => Promise<ResolvedVersion[]>;
    /** Looks up names, authors, sides and pictures; without it entries keep what they have. */
    resolveNames?: (modIds: string[]) => Promise<ResolvedCard[]>;
}

export interface BuilderSnapshot {
    draft: BuilderState;
    resolving: ReadonlySet<string>;
}

export interface BuilderStore {
    subscribe(listener: () => void): () => void;
    getSnapshot(): BuilderSnapshot;
    setOpen(open: boolean): void;
    setName(name: string): void;
    /** Adds the entries whose mod id is new; answers how many were added. */
    add(entries: readonly BuilderEntry[]): number;
    remove(modIds: readonly string[]): void;
    /** A saved list becomes the draft; none starts a new empty list. */
    load(list: StoredModlist | null): void;
    detach(): void;
    discard(): void;
    /** The draft was saved as `list`. */
    saved(list: StoredModlist): void;
    /** Looks up what entries lack: versions, and names (when the pane is first shown). */
    resolve(): void;
    sort(key: BuilderSortKey): void;
    /** Writes the stored draft now if a write is waiting. */
    flush(): void;
}

/** The empty new list; open and sort stay as they are. */
const newList = (draft: BuilderState): BuilderState => ({ ...draft, sourceId: null, name: "", entries: [], baseline: EMPTY_FINGERPRINT });

function namedEntry(entry: BuilderEntry, card: ResolvedCard): BuilderEntry {
    return {
        ...entry,
        name: card.name || entry.modId,
        author: card.author,
        side: card.side,
        logoUrl: card.logoUrl,
        downloads: card.downloads,
    };
}

/** A saved list as the draft: one bare entry per distinct mod id, its version as listed. */
function loadedDraft(draft: BuilderState, list: StoredModlist): BuilderState {
    const entries = uniqueEntries(
        list.mods
            .filter((mod) => mod.modId !== "")
            .map((mod) => ({ ...BARE_ENTRY, modId: mod.modId, version: mod.version })),
    );
    const next = { ...draft, sourceId: list.id, name: list.name, entries };
    return { ...next, baseline: fingerprint(next) };
}

/** The draft after a save: versions the save chose are taken, the list is the saved one. */
function savedDraft(draft: BuilderState, list: StoredModlist): BuilderState {
    const versions = new Map(list.mods.map((mod) => [mod.modId.toLowerCase(), mod.version]));
    const entries = draft.entries.map((entry) =>
        entry.version === null ? { ...entry, version: versions.get(entry.modId.toLowerCase()) ?? null } : entry,
    );
    const next = { ...draft, sourceId: list.id, name: list.name, entries };
    return { ...next, baseline: fingerprint(next) };
}

const BARE_ENTRY: BuilderEntry = {
    modId: "",
    version: null,
    compatible: null,
    name: null,
    author: null,
    side: null,
    logoUrl: null,
    downloads: null,
};

function readDraft(storage: BuilderStoreOptions["storage"]): BuilderState {
    try {
        return readStoredDraft(storage?.getItem(BUILDER_DRAFT_KEY) ?? null);
    } catch {
        return readStoredDraft(null);
    }
}

export function createBuilderStore(options: BuilderStoreOptions): BuilderStore {
    let snapshot: BuilderSnapshot = { draft: readDraft(options.storage), resolving: new Set() };
    const listeners = new Set<() => void>();
    let writeTimer: ReturnType<typeof setTimeout> | null = null;

    const write = () => {
        writeTimer = null;
        try {
            options.storage?.setItem(BUILDER_DRAFT_KEY, JSON.stringify(snapshot.draft));
        } catch {
            // A full or refused storage loses only the stored copy; the draft stays in memory.
        }
    };
    const publish = (next: BuilderSnapshot, stored = true) => {
        snapshot = next;
        if (stored) {
            if (writeTimer !== null) clearTimeout(writeTimer);
            writeTimer = setTimeout(write, DRAFT_WRITE_DELAY_MS);
        }
        for (const listener of [...listeners]) listener();
    };
    const change = (update: (draft: BuilderState) => BuilderState) =>
        publish({ ...snapshot, draft: update(snapshot.draft) });
    const setResolving = (update: (ids: Set<string>) => void) => {
        const resolving = new Set(snapshot.resolving);
        update(resolving);
        publish({ ...snapshot, resolving }, false);
    };

    const resolveVersions = () => {
        if (!options.resolveVersions) return;
        const ids = snapshot.draft.entries
            .filter((entry) => entry.version === null && !snapshot.resolving.has(entry.modId.toLowerCase()))
            .map((entry) => entry.modId);
        if (ids.length === 0) return;
        const keys = ids.map((id) => id.toLowerCase());
        setResolving((resolving) => keys.forEach((key) => resolving.add(key)));
        options
            .resolveVersions(ids)
            .then((answers) => {
                const found = new Map(answers.filter((answer) => answer.version).map((answer) => [answer.modId.toLowerCase(), answer]));
                if (found.size === 0) return;
                change((draft) => ({
                    ...draft,
                    entries: draft.entries.map((entry) => {
                        const answer = found.get(entry.modId.toLowerCase());
                        return answer && entry.version === null
                            ? { ...entry, version: answer.version, compatible: answer.compatible }
                            : entry;
                    }),
                }));
            })
            .catch(() => undefined)
            .finally(() => setResolving((resolving) => keys.forEach((key) => resolving.delete(key))));
    };

    const resolveNames = () => {
        if (!options.resolveNames) return;
        const ids = snapshot.draft.entries.filter((entry) => entry.name === null).map((entry) => entry.modId);
        if (ids.length === 0) return;
        options
            .resolveNames(ids)
            .then((cards) => {
                const found = new Map(cards.map((card) => [card.modId.toLowerCase(), card]));
                change((draft) => ({
                    ...draft,
                    entries: draft.entries.map((entry) => {
                        const card = found.get(entry.modId.toLowerCase());
                        return card && entry.name === null ? namedEntry(entry, card) : entry;
                    }),
                }));
            })
            .catch(() => undefined);
    };

    return {
        subscribe(listener) {
            listeners.add(listener);
            return () => listeners.delete(listener);
        },
        getSnapshot: () => snapshot,
        setOpen: (open) => change((draft) => ({ ...draft, open })),
        setName: (name) => change((draft) => ({ ...draft, name })),
        add(entries) {
            const before = snapshot.draft.entries;
            const next = uniqueEntries([...before, ...entries]);
            const added = next.length - before.length;
            if (added > 0) {
                change((draft) => ({ ...draft, entries: next }));
                resolveVersions();
            }
            return added;
        },
        remove(modIds) {
            const gone = new Set(modIds.map((id) => id.toLowerCase()));
            change((draft) => ({ ...draft, entries: draft.entries.filter((entry) => !gone.has(entry.modId.toLowerCase())) }));
        },
        load(list) {
            change((draft) => (list ? loadedDraft(draft, list) : newList(draft)));
            resolveVersions();
            resolveNames();
        },
        detach: () =>
            change((draft) => ({ ...draft, sourceId: null, baseline: EMPTY_FINGERPRINT })),
        discard: () => change(newList),
        saved: (list) => change((draft) => savedDraft(draft, list)),
        resolve() {
            resolveVersions();
            resolveNames();
        },
        sort: (key) =>
            change((draft) => ({
                ...draft,
                sortKey: key,
                sortDirection: draft.sortKey === key && draft.sortDirection === "asc" ? "desc" : "asc",
            })),
        flush() {
            if (writeTimer !== null) {
                clearTimeout(writeTimer);
                write();
            }
        },
    };
}

