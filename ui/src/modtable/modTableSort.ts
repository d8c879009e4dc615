// The order of the mods table's rows for a sort key: names, authors and sides lower-cased in the
// locale's order, versions by `compareVersions`, the library column by the rank of its state.
// Descending reverses the key's comparison only; ties always fall back to the name, ascending.
// Without a key the rows keep their order. Pure.

import { compareVersions } from "../lib/compareVersions";
import { libraryState } from "./libraryState";
import {
    cardOf,
    rowAuthor,
    rowName,
    rowSide,
    type CardsById,
    type ModTableRow,
    type ModTableSortDirection,
    type ModTableSortKey,
} from "./modTableRow";

const collator = new Intl.Collator(undefined);

const lowerCompare = (a: string, b: string): number => collator.compare(a.toLowerCase(), b.toLowerCase());

function keyComparison<R extends ModTableRow>(key: ModTableSortKey, cards: CardsById): (a: R, b: R) => number {
    const card = (row: R) => cardOf(cards, row.modId);
    switch (key) {
        case "name":
            return (a, b) => lowerCompare(rowName(a, card(a)), rowName(b, card(b)));
        case "version":
            return (a, b) => compareVersions(a.version, b.version);
        case "library":
            return (a, b) => libraryState(a.version, card(a)).rank - libraryState(b.version, card(b)).rank;
        case "author":
            return (a, b) => lowerCompare(rowAuthor(a, card(a)), rowAuthor(b, card(b)));
        case "side":
            return (a, b) => lowerCompare(rowSide(a, card(a)), rowSide(b, card(b)));
    }
}

export function sortModRows<R extends ModTableRow>(
    rows: readonly R[],
    cards: CardsById,
    key: ModTableSortKey | null,
    direction: ModTableSortDirection,
): R[] {
    if (key === null) return [...rows];
    const byKey = keyComparison<R>(key, cards);
    const byName = keyComparison<R>("name", cards);
    const sign = direction === "desc" ? -1 : 1;
    return [...rows].sort((a, b) => sign * byKey(a, b) || byName(a, b));
}
