// The modlist builder's store, one per window: the draft, the mod ids whose versions are being
// looked up, and every operation on them. Each change replaces the state, tells every subscribed
// view at once and writes the stored draft 100 ms after the last change; `flush` writes it at
// once (the page calls it when the window is hidden or closed). Version lookups may overlap: an
// id being looked up is not sent again, and an answer only fills an entry that is still there
// and still has no version, so a removed entry never comes back. Page thread only.

import { BUILDER_DRAFT_KEY } from "../lib/storageKeys";
import {
    EMPTY_FINGERPRINT,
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

export interface BuilderStoreOptions {
    storage: Pick<Storage, "getItem" | "setItem"> | null;
    /** Looks up the newest compatible versions; without it entries keep "newest". */
    resolveVersions?: (modIds: string[]) => Promise<ResolvedVersion[]>;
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
    detach(): void;
    discard(): void;
    sort(key: BuilderSortKey): void;
    /** Writes the stored draft now if a write is waiting. */
    flush(): void;
}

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
        detach: () =>
            change((draft) => ({ ...draft, sourceId: null, baseline: EMPTY_FINGERPRINT })),
        discard: () =>
            change((draft) => ({ ...draft, sourceId: null, name: "", entries: [], baseline: EMPTY_FINGERPRINT })),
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

