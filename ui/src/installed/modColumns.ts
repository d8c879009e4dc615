// The columns of the installed mods table; the name column takes the remaining width.

import type { ColumnDef } from "../lib/columnLayout";

export const INSTALLED_COLUMNS_LAYOUT = "installed-columns";
export const FLEXIBLE_COLUMN = "name";

export const MOD_COLUMNS: readonly ColumnDef[] = [
    { id: "active", label: "Active", sort: null, width: 58, min: 58, hideable: false, resizable: false },
    { id: "name", label: "Name", sort: "name", width: 220, min: 120, hideable: false, resizable: true },
    { id: "version", label: "Version", sort: "version", width: 80, min: 50, hideable: true, resizable: true },
    { id: "latest", label: "Latest", sort: "latest", width: 92, min: 50, hideable: true, resizable: true },
    { id: "authors", label: "Authors", sort: "authors", width: 130, min: 50, hideable: true, resizable: true },
    { id: "tags", label: "Tags", sort: "tags", width: 120, min: 50, hideable: true, resizable: true },
    { id: "side", label: "Side", sort: "side", width: 70, min: 44, hideable: true, resizable: true },
    { id: "modified", label: "Modified", sort: "modified", width: 150, min: 60, hideable: true, resizable: true },
    { id: "status", label: "Status", sort: "status", width: 120, min: 60, hideable: true, resizable: true },
];
