// The frame's one subscription to `mods-changed`, for the life of the window: a change on disk
// made while any page is shown (or none that reads the mods) marks the installed list, its Mod DB
// view and the modlist tables' cards (which say what is installed) stale, so the next page that
// reads them sees the change.

import type { QueryClient } from "@tanstack/react-query";
import { eventBindings } from "../bindings";
import { listenFor } from "../lib/listenFor";
import { cacheRoots } from "./queryCache";

export function invalidateInstalledMods(client: QueryClient): void {
    void client.invalidateQueries({ queryKey: cacheRoots.mods });
    void client.invalidateQueries({ queryKey: cacheRoots.moddb });
    void client.invalidateQueries({ queryKey: cacheRoots.modlistModCards });
}

export function listenForModChanges(client: QueryClient): () => void {
    return listenFor(eventBindings.modsChanged, () => invalidateInstalledMods(client));
}
