// The columns of the installed mods table; the name column takes the remaining width.

import type { ColumnDef } from "../lib/columnLayout";

export const INSTALLED_COLUMNS_LAYOUT = "installed-columns";
export const FLEXIBLE_COLUMN = "name";

/**
 * Where the table is too narrow for every column's text, the columns give way from the highest
 * rank down: tags, side, the date's time of day, the status's single line (it wraps instead),
 * authors, the date, the name's single line (it wraps at words), the versions, the status.
 */
export const MOD_COLUMNS: readonly ColumnDef[] = [
    { id: "active", label: "Active", sort: null, width: 58, min: 58, hideable: false, resizable: false },
    { id: "name", label: "Name", sort: "name", width: 220, min: 120, hideable: false, resizable: true, compactsAt: 35 },
    { id: "version", label: "Version", sort: "version", width: 80, min: 50, hideable: true, resizable: true, givesWay: 30 },
    { id: "latest", label: "Latest", sort: "latest", width: 92, min: 50, hideable: true, resizable: true, givesWay: 20 },
    { id: "authors", label: "Authors", sort: "authors", width: 130, min: 50, hideable: true, resizable: true, givesWay: 50 },
    { id: "tags", label: "Tags", sort: "tags", width: 120, min: 50, hideable: true, resizable: true, givesWay: 90 },
    { id: "side", label: "Side", sort: "side", width: 70, min: 44, hideable: true, resizable: true, givesWay: 80 },
    {
        id: "modified",
        label: "Modified",
        sort: "modified",
        width: 150,
        min: 60,
        hideable: true,
        resizable: true,
        givesWay: 40,
        compactsAt: 70,
    },
    { id: "status", label: "Status", sort: "status", width: 120, min: 60, hideable: true, resizable: true, givesWay: 10, compactsAt: 60 },
];
