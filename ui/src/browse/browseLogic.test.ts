// The browser's pure rules: the stored query's check, "Show more" and choices, the seeds, the
// verdict and its tooltip, the suggestion line, the empty-list texts, the card picture and the
// Mod DB page of a mod.

import { describe, expect, it } from "vitest";
import type { BrowseQuery } from "../bindings";
import {
    canShowMore,
    DEFAULT_QUERY,
    isStoredQuery,
    MOST_ITEMS,
    sentQuery,
    storedQuery,
    suggestionSeeds,
    withChoice,
    withMore,
} from "./browseQuery";
import { cardVerdict, emptyListMessage, modPageUrl, suggestionLine } from "./browseTexts";
import { cardPicture, extrasBatches } from "./cardExtras";

describe("the stored query", () => {
    const cases: Array<[string, unknown, boolean]> = [
        ["the default", DEFAULT_QUERY, true],
        ["a sort that is not one of the nine", { ...DEFAULT_QUERY, sort: "rating" }, false],
        ["tags that are not a list", { ...DEFAULT_QUERY, tags: "QoL" }, false],
        ["a limit of 0", { ...DEFAULT_QUERY, limit: 0 }, false],
        ["a limit as text", { ...DEFAULT_QUERY, limit: "60" }, false],
        ["an offset missing", { ...DEFAULT_QUERY, offset: undefined }, false],
        ["a flag that is no boolean", { ...DEFAULT_QUERY, hideInstalled: 1 }, false],
        ["no object at all", "relevance", false],
    ];
    it.each(cases)("%s is taken: %s", (_name, value, taken) => {
        expect(isStoredQuery(value)).toBe(taken);
    });

    it("comes back without its seeds", () => {
        expect(storedQuery({ ...DEFAULT_QUERY, seedModIds: ["carts"] }).seedModIds).toEqual([]);
    });
});

describe("paging and choices", () => {
    it("grows the limit by 60 from offset 0, and a choice puts it back to 60", () => {
        const shown = withMore(withMore({ ...DEFAULT_QUERY, offset: 30 }));
        expect([shown.limit, shown.offset]).toEqual([180, 0]);
        const sorted = withChoice(shown, { sort: "downloads" });
        expect([sorted.sort, sorted.limit]).toEqual(["downloads", 60]);
    });

    it("offers more only while cards are left and the back end would answer a larger limit", () => {
        const near = { ...DEFAULT_QUERY, limit: MOST_ITEMS - 20 };
        expect(withMore(near).limit).toBe(MOST_ITEMS);
        expect(canShowMore(near, MOST_ITEMS - 20, 20_000)).toBe(true);
        expect(canShowMore(withMore(near), MOST_ITEMS, 20_000)).toBe(false);
        expect(canShowMore({ ...DEFAULT_QUERY, limit: 480 }, 450, 450)).toBe(false);
    });

    it("sends the debounced text and the seeds with the stored query", () => {
        const stored: BrowseQuery = { ...DEFAULT_QUERY, text: "old", sort: "suggested" };
        expect(sentQuery(stored, "carry", ["a"])).toMatchObject({ text: "carry", seedModIds: ["a"], sort: "suggested" });
    });

    const seedCases: Array<[string, Parameters<typeof suggestionSeeds>, string[]]> = [
        ["suggested with the builder open", ["suggested", true, ["Wagons", "carts", "wagons"]], ["carts", "wagons"]],
        ["suggested with the builder closed", ["suggested", false, ["carts"]], []],
        ["another sort", ["downloads", true, ["carts"]], []],
    ];
    it.each(seedCases)("seeds for %s", (_name, args, seeds) => {
        expect(suggestionSeeds(...args)).toEqual(seeds);
    });
});

describe("the card's verdict", () => {
    it("averages the reports and counts the first three options as working", () => {
        const verdict = cardVerdict({ version: "1.2.0", counts: [3, 0, 1, 0, 2] }, "en-US");
        expect(verdict?.option).toBe("someIssuesButWorks");
        expect(verdict?.label).toBe("Some issues, but works");
        expect(verdict?.tooltip.split("\n")).toEqual([
            "Reports on v1.2.0",
            "67% of 6 players say it works",
            "",
            "Fully functional: 3",
            "Some issues, but works: 1",
            "Crashes or freezes the game: 2",
        ]);
    });

    it("speaks of one player in the singular, and gives none without reports", () => {
        expect(cardVerdict({ version: "1", counts: [0, 0, 0, 1, 0] })?.tooltip).toContain("0% of 1 player says it works");
        expect(cardVerdict({ version: "1", counts: [0, 0, 0, 0, 0] })).toBeNull();
        expect(cardVerdict(null)).toBeNull();
    });
});

describe("the suggestion line and the empty list", () => {
    const basis = (fromBuilder: boolean, seedCount: number) => ({ fromBuilder, seedCount, modlists: 4, reporters: 0, error: null });
    const lines: Array<[string, ReturnType<typeof basis> | null, string | null]> = [
        ["one builder mod", basis(true, 1), "Based on the mod in your modlist builder."],
        ["three builder mods", basis(true, 3), "Based on the 3 mods in your modlist builder."],
        ["one installed mod", basis(false, 1), "Based on your installed mod."],
        ["twelve installed mods", basis(false, 12), "Based on your 12 installed mods."],
        ["no seeds", basis(false, 0), "Popular in community modlists."],
        ["no basis", null, null],
    ];
    it.each(lines)("%s", (_name, given, line) => {
        expect(suggestionLine(given)).toBe(line);
    });

    it("tells why the list is empty", () => {
        expect(emptyListMessage("suggested", basis(false, 0))).toBe("Install some mods to get suggestions.");
        expect(emptyListMessage("suggested", null)).toBe("Install some mods to get suggestions.");
        expect(emptyListMessage("suggested", basis(false, 2))).toBe("No suggestions match.");
        expect(emptyListMessage("name", basis(false, 2))).toBe("No mods match.");
    });
});

describe("card pictures and pages", () => {
    const entry = { modId: "Carts", logoUrl: "https://files.example/logo.png" };

    it("prefers a known thumbnail, takes a known null as no picture, else the logo", () => {
        expect(cardPicture(entry, new Map([["carts", "https://files.example/thumb.png"]]))).toBe("https://files.example/thumb.png");
        expect(cardPicture(entry, new Map([["carts", null]]))).toBeNull();
        expect(cardPicture(entry, new Map())).toBe("https://files.example/logo.png");
    });

    it("cuts the card ids into batches of 12 in their order", () => {
        const ids = Array.from({ length: 25 }, (_, index) => `m${index}`);
        expect(extrasBatches(ids).map((batch) => batch.length)).toEqual([12, 12, 1]);
        expect(extrasBatches(ids)[1]![0]).toBe("m12");
    });

    it("links the alias, else the asset id, else nothing", () => {
        expect(modPageUrl({ urlAlias: "a b/c", assetId: 7 })).toBe("https://mods.vintagestory.at/a%20b%2Fc");
        expect(modPageUrl({ urlAlias: null, assetId: 7 })).toBe("https://mods.vintagestory.at/show/mod/7");
        expect(modPageUrl({ urlAlias: null, assetId: null })).toBeNull();
    });
});
