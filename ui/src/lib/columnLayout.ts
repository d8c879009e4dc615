// Column layouts of the mod tables: which columns are shown and how wide they are, stored as one
// layout value per table, the JSON text of {"widths": {id: pixels}, "hidden": [ids]}.
//
// Reading is forgiving: widths are taken only for resizable columns and only when finite, rounded
// and kept between the column's minimum and 800; hidden ids only for hideable columns; text that
// does not parse is the empty layout. Every function returns a new layout.

export interface ColumnDef {
    id: string;
    label: string;
    /** The sort key the column sets, or null when it does not sort. */
    sort: string | null;
    /** Default width in pixels. */
    width: number;
    /** Smallest width in pixels. */
    min: number;
    hideable: boolean;
    resizable: boolean;
    /**
     * When the table is too narrow for what every column's content needs, the columns give way
     * in descending order of this rank: left out for the moment (nothing is stored). A column
     * without one never gives way.
     */
    givesWay?: number;
    /** The rank at which the column changes to its compact form (a shorter text), if it has one. */
    compactsAt?: number;
}

/** The width a column's content needs whole, and in its compact form if it has one. */
export interface ColumnNeed {
    full: number;
    compact?: number;
}

export type ColumnNeeds = ReadonlyMap<string, ColumnNeed>;

export interface FittedColumns {
    columns: VisibleColumn[];
    /** The columns drawn in their compact form. */
    compact: ReadonlySet<string>;
}

export interface ColumnLayoutState {
    widths: Record<string, number>;
    hidden: string[];
}

export interface VisibleColumn {
    def: ColumnDef;
    width: number;
}

export const MAX_COLUMN_WIDTH = 800;

export function emptyColumnLayout(): ColumnLayoutState {
    return { widths: {}, hidden: [] };
}

export function clampColumnWidth(column: ColumnDef, width: number): number {
    return Math.max(column.min, Math.min(MAX_COLUMN_WIDTH, Math.round(width)));
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
    return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function parseColumnLayout(text: string, columns: readonly ColumnDef[]): ColumnLayoutState {
    let parsed: unknown;
    try {
        parsed = JSON.parse(text);
    } catch {
        return emptyColumnLayout();
    }
    if (!isPlainObject(parsed)) {
        return emptyColumnLayout();
    }
    const layout = emptyColumnLayout();
    const storedWidths = isPlainObject(parsed.widths) ? parsed.widths : {};
    for (const column of columns) {
        const width = Object.hasOwn(storedWidths, column.id) ? storedWidths[column.id] : undefined;
        if (column.resizable && typeof width === "number" && Number.isFinite(width)) {
            layout.widths[column.id] = clampColumnWidth(column, width);
        }
    }
    const storedHidden = Array.isArray(parsed.hidden) ? parsed.hidden : [];
    for (const column of columns) {
        if (column.hideable && storedHidden.includes(column.id)) {
            layout.hidden.push(column.id);
        }
    }
    return layout;
}

export function serializeColumnLayout(layout: ColumnLayoutState): string {
    return JSON.stringify({ widths: layout.widths, hidden: layout.hidden });
}

/** The defined columns in their order, less the hidden, each with its stored or default width. */
export function visibleColumns(
    columns: readonly ColumnDef[],
    layout: ColumnLayoutState,
): VisibleColumn[] {
    return columns
        .filter((column) => !layout.hidden.includes(column.id))
        .map((column) => ({ def: column, width: layout.widths[column.id] ?? column.width }));
}

/** Fixed pixel widths, except the flexible column, which takes at least its width and the rest. */
export function gridTemplate(visible: readonly VisibleColumn[], flexibleId: string): string {
    return visible
        .map((column) =>
            column.def.id === flexibleId ? `minmax(${column.width}px, 1fr)` : `${column.width}px`,
        )
        .join(" ");
}

export function tableMinWidth(visible: readonly VisibleColumn[]): number {
    return visible.reduce((sum, column) => sum + column.width, 0);
}

/** Shows a hidden column or hides a shown one; a column that is not hideable stays shown. */
export function toggleColumnHidden(
    layout: ColumnLayoutState,
    column: ColumnDef,
): ColumnLayoutState {
    if (!column.hideable) {
        return layout;
    }
    const hidden = layout.hidden.includes(column.id)
        ? layout.hidden.filter((id) => id !== column.id)
        : [...layout.hidden, column.id];
    return { widths: layout.widths, hidden };
}

/** Stores a width for a resizable column (clamped); others are left as they are. */
export function withColumnWidth(
    layout: ColumnLayoutState,
    column: ColumnDef,
    width: number,
): ColumnLayoutState {
    if (!column.resizable) {
        return layout;
    }
    return {
        widths: { ...layout.widths, [column.id]: clampColumnWidth(column, width) },
        hidden: layout.hidden,
    };
}

/** Removes the stored width of one column, so it goes back to its default. */
export function withoutColumnWidth(layout: ColumnLayoutState, columnId: string): ColumnLayoutState {
    const { [columnId]: _removed, ...widths } = layout.widths;
    return { widths, hidden: layout.hidden };
}

/**
 * Narrows the columns that keep their default width, each by its share of the room it has above
 * its minimum, so that the table fits `available` pixels (the space its frame leaves). Widths the
 * player set stay as they are; when even the minimums do not fit, the table scrolls sideways.
 */
export function fitColumnWidths(
    visible: readonly VisibleColumn[],
    layout: ColumnLayoutState,
    available: number | null,
): VisibleColumn[] {
    const excess = available === null ? 0 : tableMinWidth(visible) - available;
    const room = (column: VisibleColumn) =>
        Object.hasOwn(layout.widths, column.def.id) ? 0 : Math.max(0, column.width - column.def.min);
    const total = visible.reduce((sum, column) => sum + room(column), 0);
    if (excess <= 0 || total <= 0) {
        return [...visible];
    }
    const share = Math.min(1, excess / total);
    return visible.map((column) => ({ def: column.def, width: column.width - Math.ceil(room(column) * share) }));
}

interface GiveWayStep {
    rank: number;
    id: string;
    kind: "compact" | "leave";
}

/** The steps by which the columns the player hasn't sized give way, least important first. */
function giveWaySteps(visible: readonly VisibleColumn[], layout: ColumnLayoutState, needs: ColumnNeeds): GiveWayStep[] {
    const steps: GiveWayStep[] = [];
    for (const { def } of visible) {
        if (Object.hasOwn(layout.widths, def.id)) continue;
        if (def.compactsAt !== undefined && needs.get(def.id)?.compact !== undefined) {
            steps.push({ rank: def.compactsAt, id: def.id, kind: "compact" });
        }
        if (def.givesWay !== undefined && def.hideable) steps.push({ rank: def.givesWay, id: def.id, kind: "leave" });
    }
    return steps.sort((a, b) => b.rank - a.rank);
}

/**
 * Fits the visible columns to `available` pixels by what their content needs. Each column the
 * player hasn't sized takes the width its content needs (held between its minimum and 800; the
 * flexible one takes at least that). While they are wider together than `available`, the least
 * important column gives way (by its rank): it changes to its compact form, or is left out. When
 * even then they don't fit, the rest are narrowed as `fitColumnWidths` does. Widths the player set
 * stay as they are. Until `available` is known nothing gives way.
 */
export function fitColumnsToContent(
    visible: readonly VisibleColumn[],
    layout: ColumnLayoutState,
    available: number | null,
    needs: ColumnNeeds,
): FittedColumns {
    const compact = new Set<string>();
    const left = new Set<string>();
    const widthOf = (column: VisibleColumn): number => {
        const need = needs.get(column.def.id);
        if (Object.hasOwn(layout.widths, column.def.id) || !need) return column.width;
        const wanted = compact.has(column.def.id) && need.compact !== undefined ? need.compact : need.full;
        return clampColumnWidth(column.def, wanted);
    };
    const sized = () =>
        visible.filter((column) => !left.has(column.def.id)).map((column) => ({ def: column.def, width: widthOf(column) }));
    let columns = sized();
    if (available !== null) {
        for (const step of giveWaySteps(visible, layout, needs)) {
            if (tableMinWidth(columns) <= available) break;
            (step.kind === "compact" ? compact : left).add(step.id);
            columns = sized();
        }
    }
    for (const id of left) compact.delete(id);
    return { columns: fitColumnWidths(columns, layout, available), compact };
}
