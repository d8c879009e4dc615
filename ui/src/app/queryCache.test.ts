import { QueryClient, type QueryKey } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import {
    CACHE_ROOTS,
    cacheConditions,
    cacheEffects,
    cacheKeys,
    expectedActivity,
    withStoredList,
    type CacheRoot,
} from "./queryCache";

const mod = (key: string, isActive: boolean, error: string | null = null) => ({ key, isActive, error });
const installed = { mods: [mod("a", true), mod("b", false)] };
const newList = { mods: [mod("a", false)] };

/** One entry of every name, two for the parameterised ones. */
function seededClient(): QueryClient {
    const client = new QueryClient();
    const entries: [QueryKey, unknown][] = [
        [cacheKeys.mods(), installed],
        [cacheKeys.moddb(1), "moddb-1"],
        [cacheKeys.moddb(2), "moddb-2"],
        [cacheKeys.moddbDetails("Alpha"), "details"],
        [cacheKeys.modReports("Alpha", "1.0"), "reports"],
        [cacheKeys.modConfig("alpha.json"), "config"],
        [cacheKeys.modlists(), [{ id: "x" }, { id: "y" }, { id: "z" }]],
    ];
    const seeded = new Set(entries.map(([key]) => key[0]));
    for (const root of CACHE_ROOTS) {
        if (!seeded.has(root)) {
            entries.push([[root], `${root}-data`]);
        }
    }
    for (const [key, value] of entries) {
        client.setQueryData(key, value);
    }
    return client;
}

function invalidatedRoots(client: QueryClient): CacheRoot[] {
    const roots = client
        .getQueryCache()
        .getAll()
        .filter((query) => query.state.isInvalidated)
        .map((query) => query.queryKey[0] as CacheRoot);
    return [...new Set(roots)].sort();
}

interface EffectCase {
    name: string;
    run: (client: QueryClient) => void;
    replaced?: [QueryKey, unknown][];
    invalidated: CacheRoot[];
}

const env = { os: "linux" };
const report = { list: newList };

const effectCases: EffectCase[] = [
    {
        name: "environment group",
        run: (c) => cacheEffects.environmentChanged(c, env),
        replaced: [[cacheKeys.environment(), env]],
        invalidated: ["dataBackups", "mods", "modlistModCards"],
    },
    {
        name: "mod-list group",
        run: (c) => cacheEffects.modListChanged(c, newList),
        replaced: [[cacheKeys.mods(), newList]],
        invalidated: ["moddb", "modlistModCards", "modlists"],
    },
    { name: "launch failed", run: (c) => cacheEffects.launchFailed(c), invalidated: ["environment"] },
    { name: "launch finished", run: (c) => cacheEffects.launchFinished(c), invalidated: ["worlds"] },
    {
        name: "Mod DB lookup with force, then its answer",
        run: (c) => {
            cacheEffects.modDbLookupStarting(c, "force");
            cacheEffects.modDbLookupAnswered(c, "status");
        },
        replaced: [
            [cacheKeys.moddb(1), "status"],
            [cacheKeys.moddb(2), "status"],
        ],
        invalidated: ["managerUpdate", "modlistModCards", "mods"],
    },
    {
        name: "Mod DB lookup with refresh leaves the mods",
        run: (c) => cacheEffects.modDbLookupStarting(c, "refresh"),
        invalidated: [],
    },
    {
        name: "update_preferences",
        run: (c) => cacheEffects.preferencesUpdated(c, env),
        replaced: [[cacheKeys.environment(), env]],
        invalidated: ["browse", "modCacheStats", "moddb", "moddbDetails"],
    },
    {
        name: "update_mods with a report",
        run: (c) => cacheEffects.modsUpdated(c, report),
        replaced: [[cacheKeys.mods(), newList]],
        invalidated: ["browse", "modCacheStats", "moddb", "moddbDetails", "modlistModCards", "modlists"],
    },
    {
        name: "update_mods that failed keeps the mods",
        run: (c) => cacheEffects.modsUpdated(c, null),
        replaced: [[cacheKeys.mods(), installed]],
        invalidated: ["browse", "modCacheStats", "moddb", "moddbDetails", "modlistModCards", "modlists"],
    },
    {
        name: "install_mod",
        run: (c) => cacheEffects.modInstalled(c, newList),
        replaced: [[cacheKeys.mods(), newList]],
        invalidated: ["browse", "modCacheStats", "moddb", "modlistModCards"],
    },
    {
        name: "fix_dependencies",
        run: (c) => cacheEffects.dependenciesFixed(c, report),
        replaced: [[cacheKeys.mods(), newList]],
        invalidated: ["modCacheStats", "moddb", "modlistModCards", "modlists"],
    },
    {
        name: "catalogue refresh",
        run: (c) => cacheEffects.catalogueRefreshed(c),
        invalidated: ["browse", "browseFacets"],
    },
    {
        name: "clear_mod_cache",
        run: (c) => cacheEffects.modCacheCleared(c, "stats"),
        replaced: [[cacheKeys.modCacheStats(), "stats"]],
        invalidated: ["moddbDetails"],
    },
    {
        name: "modlist group moves the saved list to the end",
        run: (c) => cacheEffects.storedListSaved(c, { id: "x", name: "new" } as { id: string }),
        replaced: [[cacheKeys.modlists(), [{ id: "y" }, { id: "z" }, { id: "x", name: "new" }]]],
        invalidated: ["modlists"],
    },
    {
        name: "delete_modlists",
        run: (c) => cacheEffects.storedListsDeleted(c, [{ id: "y" }]),
        replaced: [[cacheKeys.modlists(), [{ id: "y" }]]],
        invalidated: ["modlists"],
    },
    {
        name: "apply_modlist with a list",
        run: (c) => cacheEffects.modlistApplied(c, report),
        replaced: [[cacheKeys.mods(), newList]],
        invalidated: ["browse", "modCacheStats", "moddb", "modlistModCards", "modlists", "mods"],
    },
    {
        name: "apply_modlist without a list",
        run: (c) => cacheEffects.modlistApplied(c, { list: null }),
        replaced: [[cacheKeys.mods(), installed]],
        invalidated: ["browse", "modCacheStats", "moddb", "modlistModCards", "modlists", "mods"],
    },
    {
        name: "cloud group",
        run: (c) => cacheEffects.cloudChanged(c),
        invalidated: ["cloudSlots", "modlists", "onlineModlists"],
    },
    {
        name: "move_cloud_identity",
        run: (c) => cacheEffects.cloudIdentityMoved(c),
        invalidated: ["cloudSlots", "cloudStatus", "onlineModlists"],
    },
    {
        name: "a community listing read",
        run: (c) => cacheEffects.onlineListingRead(c),
        invalidated: ["modlists"],
    },
    {
        name: "cloud slots with local changes",
        run: (c) => cacheEffects.cloudSlotsRead(c, { localChanges: true }),
        invalidated: ["modlists"],
    },
    {
        name: "cloud slots without local changes",
        run: (c) => cacheEffects.cloudSlotsRead(c, { localChanges: false }),
        invalidated: [],
    },
    {
        name: "submit_mod_report writes the entry of the lower-case id",
        run: (c) => cacheEffects.modReportSubmitted(c, "ALPHA", "1.0", "mine"),
        replaced: [[cacheKeys.modReports("alpha", "1.0"), "mine"]],
        invalidated: [],
    },
    {
        name: "answer_play_sessions",
        run: (c) => cacheEffects.playSessionsAnswered(c),
        invalidated: ["environment", "playSessions"],
    },
    {
        name: "data-backup group",
        run: (c) => cacheEffects.dataBackupsChanged(c),
        invalidated: ["dataBackups", "modlistModCards", "mods"],
    },
    {
        name: "save_mod_config",
        run: (c) => cacheEffects.modConfigSaved(c, "alpha.json", "saved"),
        replaced: [[cacheKeys.modConfig("alpha.json"), "saved"]],
        invalidated: [],
    },
    {
        name: "world group",
        run: (c) => cacheEffects.worldsChanged(c, ["w"]),
        replaced: [[cacheKeys.worlds(), ["w"]]],
        invalidated: [],
    },
    {
        name: "launch_world",
        run: (c) => cacheEffects.worldLaunchFinished(c),
        invalidated: ["environment", "worlds"],
    },
];

describe("cache effects", () => {
    it.each(effectCases)("$name", ({ run, replaced = [], invalidated }) => {
        const client = seededClient();
        run(client);
        for (const [key, value] of replaced) {
            expect(client.getQueryData(key)).toEqual(value);
        }
        expect(invalidatedRoots(client)).toEqual([...invalidated].sort());
    });

    it("a saved list with no cached lists leaves the cache without lists", () => {
        const client = new QueryClient();
        cacheEffects.storedListSaved(client, { id: "x" });
        expect(client.getQueryData(cacheKeys.modlists())).toBeUndefined();
    });

    it("switching mods writes the expected list at once and puts the old one back on failure", async () => {
        const client = seededClient();
        const snapshot = await cacheEffects.modActivityChanging(client, ["b"], true);
        expect(client.getQueryData(cacheKeys.mods())).toEqual({
            mods: [mod("a", true), mod("b", true)],
        });
        cacheEffects.modActivityFailed(client, snapshot);
        expect(client.getQueryData(cacheKeys.mods())).toEqual(installed);
    });

    it("switching mods cancels a running fetch of the list", async () => {
        const client = seededClient();
        let cancelled = false;
        const fetching = client.fetchQuery({
            queryKey: cacheKeys.mods(),
            staleTime: 0,
            queryFn: ({ signal }) =>
                new Promise((_, reject) => {
                    signal.addEventListener("abort", () => {
                        cancelled = true;
                        reject(new Error("aborted"));
                    });
                }),
        });
        await cacheEffects.modActivityChanging(client, ["a"], false);
        await fetching.catch(() => {});
        expect(cancelled).toBe(true);
        expect(client.getQueryData(cacheKeys.mods())).toEqual({
            mods: [mod("a", false), mod("b", false)],
        });
    });
});

describe("expectedActivity", () => {
    it.each([
        { name: "listed mods switch", keys: ["a", "b"], active: false, want: [false, false, true] },
        { name: "unlisted mods stay", keys: ["b"], active: true, want: [true, true, true] },
        { name: "a mod with a read error stays", keys: ["c"], active: false, want: [true, false, true] },
    ])("$name", ({ keys, active, want }) => {
        const list = { mods: [mod("a", true), mod("b", false), mod("c", true, "bad zip")], dataDir: "/d" };
        const result = expectedActivity(list, keys, active);
        expect(result.mods.map((entry) => entry.isActive)).toEqual(want);
        expect(result.dataDir).toBe("/d");
    });
});

describe("withStoredList", () => {
    it.each([
        { name: "replaced entry moves to the end", lists: ["a", "b", "c"], entry: "a", want: ["b", "c", "a"] },
        { name: "new entry is added at the end", lists: ["a", "b"], entry: "n", want: ["a", "b", "n"] },
        { name: "into an empty list", lists: [], entry: "n", want: ["n"] },
    ])("$name", ({ lists, entry, want }) => {
        const result = withStoredList(lists.map((id) => ({ id })), { id: entry });
        expect(result.map((item) => item.id)).toEqual(want);
    });
});

describe("cache keys and conditions", () => {
    it("mod ids in keys are lower case, versions and paths are kept", () => {
        expect(cacheKeys.moddbDetails("CarryOn")).toEqual(["moddbDetails", "carryon"]);
        expect(cacheKeys.modReports("CarryOn", "1.2.0-RC")).toEqual(["modReports", "carryon", "1.2.0-RC"]);
        expect(cacheKeys.modConfig("Sub/File.json")).toEqual(["modConfig", "Sub/File.json"]);
    });

    it.each([
        { modId: "a", version: "1.0", status: { offline: false }, want: true },
        { modId: "a", version: "1.0", status: { offline: true }, want: false },
        { modId: "a", version: "1.0", status: undefined, want: false },
        { modId: "", version: "1.0", status: { offline: false }, want: false },
        { modId: "a", version: null, status: { offline: false }, want: false },
    ])("mod reports run for $modId/$version with $status: $want", ({ modId, version, status, want }) => {
        expect(cacheConditions.modReports(modId, version, status)).toBe(want);
    });

    it("the Mod DB status waits for the installed list; details and cards need ids", () => {
        expect(cacheConditions.moddb(0)).toBe(false);
        expect(cacheConditions.moddb(1_700_000_000_000)).toBe(true);
        expect(cacheConditions.moddbDetails(null)).toBe(false);
        expect(cacheConditions.moddbDetails("a")).toBe(true);
        expect(cacheConditions.modlistModCards([])).toBe(false);
        expect(cacheConditions.modlistModCards(["a"])).toBe(true);
    });
});
