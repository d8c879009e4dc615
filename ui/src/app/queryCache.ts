// The window's query cache in one place: the key of every cached command result, how long each
// result stays fresh, when a query may run, and what each changing command does to the cache
// afterwards. Pages take their keys, settings and effects from here and never spell a key
// themselves, so which command fills or clears which entry is written down once.
//
// Keys are arrays whose first element names the entry (`cacheKeys.moddb(time)` is
// ["moddb", time]); the bare name (`cacheRoots.moddb`) covers every entry of that name.
// The modlist tables' cards carry what is installed, so every effect that replaces or marks the
// installed mods stale marks `modlistModCards` stale with them.
// Effects write results straight into the cache and mark entries stale; a stale entry that a view
// reads is fetched again at once, the others when next read. Effects never wait for those fetches
// and never fail. Page thread only.

import { keepPreviousData, type QueryClient, type QueryKey } from "@tanstack/react-query";

const MINUTE = 60_000;

/** The name of every cache entry. */
export const CACHE_ROOTS = [
    "appInfo",
    "environment",
    "mods",
    "moddb",
    "moddbDetails",
    "browse",
    "browseThumbnails",
    "browseCardReports",
    "browseFacets",
    "modCacheStats",
    "managerUpdate",
    "modlists",
    "modlistSaveDefaults",
    "modlistPreview",
    "modlistModCards",
    "cloudStatus",
    "onlineModlists",
    "cloudSlots",
    "modReports",
    "playSessions",
    "dataBackups",
    "modConfigs",
    "modConfig",
    "worlds",
] as const;

export type CacheRoot = (typeof CACHE_ROOTS)[number];

/** The key that covers every entry of one name. */
export const cacheRoots = Object.fromEntries(CACHE_ROOTS.map((root) => [root, [root]])) as unknown as {
    readonly [R in CacheRoot]: readonly [R];
};

/** The key of each entry, with its parameters. */
export const cacheKeys = {
    appInfo: () => ["appInfo"] as const,
    environment: () => ["environment"] as const,
    mods: () => ["mods"] as const,
    /** Keyed by the time of the last `mods` update, so each new installed list is looked up. */
    moddb: (modsUpdatedAt: number) => ["moddb", modsUpdatedAt] as const,
    moddbDetails: (modId: string) => ["moddbDetails", modId.toLowerCase()] as const,
    browse: (query: unknown, gameVersion: string | null) => ["browse", query, gameVersion] as const,
    browseThumbnails: (modIds: readonly string[]) => ["browseThumbnails", modIds] as const,
    browseCardReports: (modIds: readonly string[]) => ["browseCardReports", modIds] as const,
    browseFacets: () => ["browseFacets"] as const,
    modCacheStats: () => ["modCacheStats"] as const,
    managerUpdate: () => ["managerUpdate"] as const,
    modlists: () => ["modlists"] as const,
    modlistSaveDefaults: () => ["modlistSaveDefaults"] as const,
    modlistPreview: (source: unknown, mode: string) => ["modlistPreview", source, mode] as const,
    modlistModCards: (modIds: readonly string[]) => ["modlistModCards", modIds] as const,
    cloudStatus: () => ["cloudStatus"] as const,
    onlineModlists: () => ["onlineModlists"] as const,
    cloudSlots: () => ["cloudSlots"] as const,
    modReports: (modId: string, version: string) =>
        ["modReports", modId.toLowerCase(), version] as const,
    playSessions: () => ["playSessions"] as const,
    dataBackups: () => ["dataBackups"] as const,
    modConfigs: () => ["modConfigs"] as const,
    modConfig: (relativePath: string) => ["modConfig", relativePath] as const,
    worlds: () => ["worlds"] as const,
};

/** Query settings beyond the client's defaults (which make every result fresh for ever). */
export interface EntrySettings {
    staleTime?: number;
    /** How long an entry nothing reads is kept; 0 drops it at once. */
    gcTime?: number;
    retry?: false;
    placeholderData?: typeof keepPreviousData;
    refetchOnWindowFocus?: boolean;
}

const FRESH_FOR_EVER: EntrySettings = { staleTime: Infinity };
const ALWAYS_STALE: EntrySettings = { staleTime: 0 };
const READ_WHILE_SHOWN: EntrySettings = { staleTime: 0, gcTime: 0 };

export const cacheSettings: { readonly [R in CacheRoot]: EntrySettings } = {
    appInfo: FRESH_FOR_EVER,
    environment: FRESH_FOR_EVER,
    mods: FRESH_FOR_EVER,
    moddb: { staleTime: Infinity, placeholderData: keepPreviousData },
    moddbDetails: { staleTime: 5 * MINUTE },
    browse: { staleTime: Infinity, placeholderData: keepPreviousData },
    browseThumbnails: { staleTime: Infinity, retry: false },
    browseCardReports: { staleTime: 30 * MINUTE, retry: false },
    browseFacets: FRESH_FOR_EVER,
    modCacheStats: FRESH_FOR_EVER,
    managerUpdate: FRESH_FOR_EVER,
    modlists: FRESH_FOR_EVER,
    modlistSaveDefaults: ALWAYS_STALE,
    modlistPreview: READ_WHILE_SHOWN,
    modlistModCards: { staleTime: 5 * MINUTE },
    cloudStatus: { staleTime: MINUTE },
    onlineModlists: { staleTime: 5 * MINUTE },
    cloudSlots: { staleTime: MINUTE, retry: false },
    modReports: { staleTime: 10 * MINUTE },
    playSessions: { staleTime: 0, refetchOnWindowFocus: true },
    dataBackups: FRESH_FOR_EVER,
    modConfigs: FRESH_FOR_EVER,
    modConfig: READ_WHILE_SHOWN,
    worlds: FRESH_FOR_EVER,
};

/** When the parameterised queries may run. */
export const cacheConditions = {
    /** `moddb` waits for the installed list it looks up. */
    moddb: (modsUpdatedAt: number) => modsUpdatedAt > 0,
    moddbDetails: (modId: string | null | undefined) => !!modId,
    modlistModCards: (modIds: readonly string[]) => modIds.length > 0,
    /** Reports are read only once the cloud status has said the manager is online. */
    modReports: (
        modId: string | null | undefined,
        version: string | null | undefined,
        cloudStatus: { offline: boolean } | undefined,
    ) => !!modId && !!version && cloudStatus?.offline === false,
};

/** The serial scope of the mod-list group: its calls run one after another, never in parallel. */
export const MOD_LIST_MUTATION_SCOPE = { id: "mod-list" } as const;

// The shapes the effects read of the replies; the generated types fit them.
export interface InstalledModShape {
    key: string;
    error: string | null;
    isActive: boolean;
}
export interface ModListShape {
    mods: readonly InstalledModShape[];
}
export interface StoredListShape {
    id: string;
}

/** What `set_mods_active` will answer: every listed mod without a read error switched. */
export function expectedActivity<L extends ModListShape>(
    list: L,
    keys: readonly string[],
    active: boolean,
): L {
    const switched = new Set(keys);
    return {
        ...list,
        mods: list.mods.map((mod) =>
            switched.has(mod.key) && !mod.error ? { ...mod, isActive: active } : mod,
        ),
    };
}

/** The list with `entry` in place of the entry of the same id, moved (or added) at the end. */
export function withStoredList<S extends StoredListShape>(lists: readonly S[], entry: S): S[] {
    return [...lists.filter((candidate) => candidate.id !== entry.id), entry];
}

/** What the optimistic `set_mods_active` needs to undo its early write. */
export interface ModListSnapshot {
    previous: unknown;
}

function invalidate(client: QueryClient, ...roots: CacheRoot[]): void {
    for (const root of roots) {
        void client.invalidateQueries({ queryKey: cacheRoots[root] });
    }
}

function replaceIfGiven(client: QueryClient, key: QueryKey, value: unknown): void {
    if (value !== null && value !== undefined) {
        client.setQueryData(key, value);
    }
}

/** What each changing command does to the cache afterwards. */
export const cacheEffects = {
    /**
     * The environment group (`refresh_environment`, `set_game_directory`, `set_data_directory`,
     * `set_close_after_launch`, `set_custom_shortcut`, `change_profile`,
     * `update_more_preferences`): the reply is the environment, the installed mods may differ.
     */
    environmentChanged(client: QueryClient, environment: unknown): void {
        client.setQueryData(cacheKeys.environment(), environment);
        // The backup location and the data folder come from the settings: the listing follows.
        invalidate(client, "mods", "modlistModCards", "dataBackups");
    },

    /** Before `set_mods_active`: stop a running fetch and show the expected list at once. */
    async modActivityChanging(
        client: QueryClient,
        keys: readonly string[],
        active: boolean,
    ): Promise<ModListSnapshot> {
        await client.cancelQueries({ queryKey: cacheKeys.mods() });
        const previous = client.getQueryData<ModListShape>(cacheKeys.mods());
        if (previous) {
            client.setQueryData(cacheKeys.mods(), expectedActivity(previous, keys, active));
        }
        return { previous };
    },

    /** `set_mods_active` failed: the list from before the early write comes back. */
    modActivityFailed(client: QueryClient, snapshot: ModListSnapshot | undefined): void {
        if (snapshot?.previous !== undefined) {
            client.setQueryData(cacheKeys.mods(), snapshot.previous);
        }
    },

    /** The mod-list group (`set_mods_active`, `delete_mods`) succeeded with the new list. */
    modListChanged(client: QueryClient, list: unknown): void {
        client.setQueryData(cacheKeys.mods(), list);
        invalidate(client, "moddb", "modlists", "modlistModCards");
    },

    /** `launch_game` failed: the environment may have changed (the game or a folder moved). */
    launchFailed(client: QueryClient): void {
        invalidate(client, "environment");
    },

    /** `launch_game` finished, either way: a launch may have recorded a world. */
    launchFinished(client: QueryClient): void {
        invalidate(client, "worlds");
    },

    /** Before a Mod DB lookup with "refresh" or "force": "force" reads the mods anew too. */
    modDbLookupStarting(client: QueryClient, mode: string): void {
        if (mode === "force") {
            invalidate(client, "mods", "modlistModCards");
        }
    },

    /** A Mod DB lookup answered: every `moddb` entry shows the reply; a release may be new. */
    modDbLookupAnswered(client: QueryClient, status: unknown): void {
        client.setQueriesData({ queryKey: cacheRoots.moddb }, status);
        invalidate(client, "managerUpdate");
    },

    /** `update_preferences`: Mod DB answers depend on the preferences. */
    preferencesUpdated(client: QueryClient, environment: unknown): void {
        client.setQueryData(cacheKeys.environment(), environment);
        invalidate(client, "moddb", "moddbDetails", "browse", "modCacheStats");
    },

    /** `update_mods` finished, also after a failure (then without a report). */
    modsUpdated(client: QueryClient, report: { list: unknown } | null | undefined): void {
        replaceIfGiven(client, cacheKeys.mods(), report?.list);
        invalidate(client, "modlists", "moddb", "moddbDetails", "modCacheStats", "browse", "modlistModCards");
    },

    /** `install_mod` succeeded with the new list. */
    modInstalled(client: QueryClient, list: unknown): void {
        client.setQueryData(cacheKeys.mods(), list);
        invalidate(client, "moddb", "browse", "modCacheStats", "modlistModCards");
    },

    /** `fix_dependencies` succeeded. */
    dependenciesFixed(client: QueryClient, report: { list: unknown }): void {
        client.setQueryData(cacheKeys.mods(), report.list);
        invalidate(client, "moddb", "modlists", "modCacheStats", "modlistModCards");
    },

    /** `browse_mods` with the default query and a refresh: the catalogue itself is new. */
    catalogueRefreshed(client: QueryClient): void {
        invalidate(client, "browse", "browseFacets");
    },

    /** `clear_mod_cache` succeeded with the new statistics. */
    modCacheCleared(client: QueryClient, stats: unknown): void {
        client.setQueryData(cacheKeys.modCacheStats(), stats);
        invalidate(client, "moddbDetails");
    },

    /**
     * The modlist group (`save_modlist` with its `saved`, `save_modlist_group`,
     * `resolve_group_conflict`, `save_built_modlist`, `update_modlist_mods`, `set_modlist_icon`,
     * `import_modlist`): the returned list takes its place at the end, then all are read again.
     */
    storedListSaved(client: QueryClient, summary: StoredListShape): void {
        client.setQueryData<StoredListShape[]>(cacheKeys.modlists(), (lists) =>
            lists ? withStoredList(lists, summary) : lists,
        );
        invalidate(client, "modlists");
    },

    /** `delete_modlists` succeeded with the remaining lists. */
    storedListsDeleted(client: QueryClient, lists: readonly StoredListShape[]): void {
        client.setQueryData(cacheKeys.modlists(), lists);
        invalidate(client, "modlists");
    },

    /** `apply_modlist` finished (without a report when it failed). */
    modlistApplied(client: QueryClient, report: { list: unknown } | null | undefined): void {
        replaceIfGiven(client, cacheKeys.mods(), report?.list);
        invalidate(client, "mods", "moddb", "modlists", "modCacheStats", "browse", "modlistModCards");
    },

    /**
     * The cloud group (`hide_online`, `save_online_copy`, `sync_subscription`, `unsubscribe`,
     * `publish_saved_modlist`, `unpublish_modlist`, `edit_published_modlist`,
     * `acknowledge_subscriber_notices`) finished.
     */
    cloudChanged(client: QueryClient): void {
        invalidate(client, "onlineModlists", "modlists", "cloudSlots");
    },

    /**
     * `online_modlists` answered: it rewrote the cached listing that the stored lists' summaries
     * take a followed list's newest revision and a gone source from, so they are read again.
     */
    onlineListingRead(client: QueryClient): void {
        invalidate(client, "modlists");
    },

    /** `move_cloud_identity` finished. */
    cloudIdentityMoved(client: QueryClient): void {
        invalidate(client, "cloudStatus", "onlineModlists", "cloudSlots");
    },

    /** `my_cloud_slots` answered; with `localChanges` it created or linked saved modlists. */
    cloudSlotsRead(client: QueryClient, slots: { localChanges: boolean }): void {
        if (slots.localChanges) {
            invalidate(client, "modlists");
        }
    },

    /** `submit_mod_report` succeeded with the new summary of that mod version. */
    modReportSubmitted(client: QueryClient, modId: string, version: string, summary: unknown): void {
        client.setQueryData(cacheKeys.modReports(modId, version), summary);
    },

    /** `answer_play_sessions` succeeded; the answer is kept in the settings. */
    playSessionsAnswered(client: QueryClient): void {
        invalidate(client, "playSessions", "environment");
    },

    /** The data-backup group (`create_data_backup`, `restore_data_backup`, `delete_data_backup`). */
    dataBackupsChanged(client: QueryClient): void {
        invalidate(client, "dataBackups", "mods", "modlistModCards");
    },

    /** `save_mod_config` succeeded with the file as saved. */
    modConfigSaved(client: QueryClient, relativePath: string, file: unknown): void {
        client.setQueryData(cacheKeys.modConfig(relativePath), file);
    },

    /** The world group (`link_world_modlist`, `restore_world_backup`, `delete_world_backup`). */
    worldsChanged(client: QueryClient, worlds: unknown): void {
        client.setQueryData(cacheKeys.worlds(), worlds);
    },

    /** `launch_world` finished, either way. */
    worldLaunchFinished(client: QueryClient): void {
        invalidate(client, "worlds", "environment");
    },
};
