// The library states of a modlist's mod versions and the orders of the mods table.

import { describe, expect, it } from "vitest";
import { libraryState } from "./libraryState";
import type { ModTableCard, ModTableRow } from "./modTableRow";
import { sortModRows } from "./modTableSort";
import { cardsById } from "./modTableCards";
import { modCard as card } from "./modTableFixture";

describe("the library state", () => {
    const cases: Array<[string, string | null, ModTableCard | undefined, string | null, string | null, number, boolean]> = [
        ["the version installed", "1.2.0", card("a", "1.2.0", ["1.2.0"]), "Installed", "This version is installed", 0, true],
        ["the version kept in the library", "1.2.0", card("a", "1.1.0", ["1.2.0"]), "In library", "This version is kept in the mod library", 1, true],
        ["another version installed", "1.2.0", card("a", "1.1.0", ["1.0.0"]), "Other version", "1.1.0 is installed", 2, false],
        ["the version nowhere", "1.2.0", card("a", null, ["1.0.0"]), "Not downloaded", "Loading the list downloads it", 3, false],
        ["no version, some installed", null, card("a", "0.9.0"), "Installed", "This version is installed", 0, true],
        ["no version, only the library", null, card("a", null, ["1.0.0", "1.1.0"]), "In library", "Kept in the mod library: 1.0.0, 1.1.0", 1, true],
        ["no version, nothing", null, card("a", null), "Not downloaded", "Loading the list downloads it", 3, false],
        ["no card", "1.2.0", undefined, null, null, 4, false],
    ];
    it.each(cases)("%s", (_name, version, modCard, label, detail, rank, present) => {
        expect(libraryState(version, modCard)).toEqual({ label, detail, rank, present });
    });
});

describe("the table's order", () => {
    const rows: ModTableRow[] = [
        { modId: "carts", version: "1.10.0", name: "Carts", author: null, side: "both" },
        { modId: "Barrels", version: "1.9.2", name: null, author: "zed", side: null },
        { modId: "axes", version: null, name: "axes", author: "Amy", side: "client" },
        { modId: "dupe", version: "1.9.2", name: "Dupe", author: "zed", side: "server" },
    ];
    const cards = cardsById([
        // The row's name wins over the card's; a row without one takes the card's.
        card("CARTS", "1.10.0", [], { name: "Zebra carts" }),
        card("barrels", null, ["1.9.2"], { name: "barrels (card)", side: "both" }),
        card("axes", null, []),
        card("dupe", "1.0.0", []),
    ]);
    const order = (key: Parameters<typeof sortModRows>[2], direction: "asc" | "desc" = "asc") =>
        sortModRows(rows, cards, key, direction).map((row) => row.modId);

    const cases: Array<[string, Parameters<typeof sortModRows>[2], "asc" | "desc", string[]]> = [
        ["no key keeps the order", null, "asc", ["carts", "Barrels", "axes", "dupe"]],
        ["names ignore letter case and fall back to the card", "name", "asc", ["axes", "Barrels", "carts", "dupe"]],
        ["versions compare as numbers; none comes first", "version", "asc", ["axes", "Barrels", "dupe", "carts"]],
        ["descending reverses the key, ties stay by name ascending", "version", "desc", ["carts", "Barrels", "dupe", "axes"]],
        ["library by the state's rank", "library", "asc", ["carts", "Barrels", "dupe", "axes"]],
        ["authors lower-cased, missing first", "author", "asc", ["carts", "axes", "Barrels", "dupe"]],
        ["sides from the row, else the card", "side", "asc", ["Barrels", "carts", "axes", "dupe"]],
    ];
    it.each(cases)("%s", (_name, key, direction, expected) => {
        expect(order(key, direction)).toEqual(expected);
    });
});
