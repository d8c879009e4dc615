import { describe, expect, it } from "vitest";
import type { OnlineEntry } from "../bindings";
import { COMMUNITY_SORTS, shownEntries, type CommunitySort } from "./communityListing";

const entry = (id: string, fields: { name?: string; updated?: number | null; followers?: number; mods?: number; following?: boolean; mine?: boolean; uploader?: string }): OnlineEntry => ({
    entry: {
        registryId: id,
        name: fields.name ?? id,
        description: null,
        icon: null,
        iconColor: null,
        version: null,
        uploader: fields.uploader ?? null,
        uploaderId: null,
        gameVersion: null,
        mods: Array.from({ length: fields.mods ?? 1 }, (_, index) => ({ modId: `${id}mod${index}`, version: null })),
        revision: 1,
        createdMs: null,
        updatedMs: fields.updated === undefined ? 0 : fields.updated,
        complete: false,
    },
    subscribers: fields.followers ?? 0,
    subscribed: fields.following ?? false,
    mine: fields.mine ?? false,
    localId: null,
});

const entries = [
    entry("a", { name: "alpha", updated: 300, followers: 1, mods: 2 }),
    entry("b", { name: "Beta", updated: 100, followers: 5, mods: 9, following: true }),
    entry("c", { name: "charlie", updated: null, followers: 5, mods: 4 }),
    entry("d", { name: "delta", updated: 200, followers: 0, mods: 1, following: true }),
    entry("m", { name: "mine", updated: 999, followers: 9, mods: 99, mine: true }),
];

describe("community listing", () => {
    it.each<[CommunitySort, string[]]>([
        ["updated", ["d", "b", "a", "c"]],
        ["followers", ["b", "d", "c", "a"]],
        ["mods", ["b", "d", "c", "a"]],
        ["name", ["b", "d", "a", "c"]],
    ])("sorts by %s with followed entries first and own lists left out", (sort, ids) => {
        expect(shownEntries(entries, "", sort).map((shown) => shown.entry.registryId)).toEqual(ids);
    });

    it("sorts a date in the future as none, beyond a fast clock's minutes", () => {
        const now = 1_000_000_000;
        const dated = [
            entry("past", { updated: now - 1000 }),
            entry("pinned", { updated: now + 86_400_000 }),
            entry("fast", { updated: now + 60_000 }),
            entry("none", { updated: null }),
        ];
        expect(shownEntries(dated, "", "updated", now).map((shown) => shown.entry.registryId)).toEqual(["fast", "past", "pinned", "none"]);
    });

    it("has the four sorts, recently updated first", () => {
        expect(COMMUNITY_SORTS.map((sort) => sort.label)).toEqual(["Recently updated", "Most followed", "Most mods", "Name"]);
    });

    it.each([
        ["  BETA ", ["b"]],
        ["cmod3", ["c"]],
        ["ann", ["a"]],
        ["nothing", []],
    ])("searches %j in names, uploaders and mod ids", (search, ids) => {
        const withUploader = [...entries.slice(0, 4).map((shown) => (shown.entry.registryId === "a" ? { ...shown, entry: { ...shown.entry, uploader: "Ann" } } : shown))];
        expect(shownEntries(withUploader, search, "updated").map((shown) => shown.entry.registryId)).toEqual(ids);
    });
});
