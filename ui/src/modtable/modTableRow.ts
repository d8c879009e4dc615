// What the shared mods table reads of a row and of a mod's card, its sort keys and columns.
// The builder's entries and the Modlists page's mod rows both fit `ModTableRow`.

import type { ModlistModCard } from "../bindings";
import type { ColumnDef } from "../lib/columnLayout";

export interface ModTableRow {
    modId: string;
    version: string | null;
    /** Whether the version is tagged for the game version; null or absent: not known. */
    compatible?: boolean | null;
    name?: string | null;
    author?: string | null;
    side?: string | null;
    logoUrl?: string | null;
    /** False draws the row disabled-looking (a mod switched off in a modlist). */
    isActive?: boolean;
}

/** What the back end knows of a mod of a modlist (`modlist_mod_cards`). */
export type ModTableCard = ModlistModCard;

export type ModTableSortKey = "name" | "version" | "library" | "author" | "side";
export type ModTableSortDirection = "asc" | "desc";

export const MOD_TABLE_FLEXIBLE_COLUMN = "name";
export const MOD_TABLE_HEADER_HEIGHT = 36;

export const MOD_TABLE_COLUMNS: readonly ColumnDef[] = [
    { id: "name", label: "Name", sort: "name", width: 170, min: 110, hideable: false, resizable: true },
    { id: "version", label: "Version", sort: "version", width: 76, min: 50, hideable: true, resizable: true },
    { id: "library", label: "Library", sort: "library", width: 112, min: 60, hideable: true, resizable: true },
    { id: "author", label: "Author", sort: "author", width: 100, min: 50, hideable: true, resizable: true },
    { id: "side", label: "Side", sort: "side", width: 60, min: 44, hideable: true, resizable: true },
];

export type CardsById = ReadonlyMap<string, ModTableCard>;

export const cardOf = (cards: CardsById, modId: string): ModTableCard | undefined => cards.get(modId.toLowerCase());

export const rowName = (row: ModTableRow, card: ModTableCard | undefined): string =>
    row.name || card?.name || row.modId;

export const rowAuthor = (row: ModTableRow, card: ModTableCard | undefined): string =>
    row.author || card?.author || "";

export const rowSide = (row: ModTableRow, card: ModTableCard | undefined): string =>
    row.side || card?.side || "";
