// The window's one builder store and the React hook every view reads it through. Versions come
// from `builder_versions` and names from `modlist_mod_cards`. The store keeps its draft in local
// storage; when the window is hidden or about to close, a waiting write goes
// out at once, so the last edits survive a close. Page thread only.

import { useSyncExternalStore } from "react";
import { commandBindings, unwrapResult } from "../bindings";
import { createBuilderStore, type BuilderSnapshot, type BuilderStore } from "./builderStore";

function windowStorage(): Storage | null {
    try {
        return window.localStorage;
    } catch {
        return null;
    }
}

let store: BuilderStore | null = null;

/** The window's builder store, made on first use. */
export function windowBuilder(): BuilderStore {
    if (!store) {
        const created = createBuilderStore({
            storage: windowStorage(),
            resolveVersions: (modIds) => unwrapResult(commandBindings.builderVersions(modIds)),
            resolveNames: (modIds) => unwrapResult(commandBindings.modlistModCards(modIds, true)),
        });
        window.addEventListener("pagehide", () => created.flush());
        window.addEventListener("beforeunload", () => created.flush());
        store = created;
    }
    return store;
}

export function useBuilder(): BuilderSnapshot {
    const builder = windowBuilder();
    return useSyncExternalStore(builder.subscribe, builder.getSnapshot);
}
