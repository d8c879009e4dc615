// The mods table that the modlist builder and the Modlists page share: a grid with one header
// row (sorting, column layout, resizing) and virtualised rows (the rows in view and 12 on each
// side are drawn, so a community list of thousands of mods opens at once), each as high as its
// row size. Rows show their mod's picture, name and id, version, library state, author and side,
// filling what a row lacks from the mod's card. The table owns its selection (by mod id, limited
// to the shown rows): click, Ctrl or Cmd to toggle, Shift for a range from the anchor; Delete or
// Backspace asks to delete the selection, Escape clears it, Ctrl or Cmd+A selects all. One row at a
// time holds the tab stop: the arrows, Home and End move it, Space selects as a click does, Enter
// runs the caller's primary action, and the menu keys open the row menu. A right-click opens the
// row menu the caller builds; a press can start a pointer drag the caller runs. The default column
// widths are fitted to the width the frame leaves. Page thread only.

import { useMemo, useRef, useState, type KeyboardEvent, type MouseEvent, type PointerEvent, type ReactNode, type Ref } from "react";
import { useActionMenu } from "../controls/ActionMenu";
import { TableHeader } from "../controls/TableHeader";
import { useColumnLayout } from "../controls/useColumnLayout";
import { useRowFocus } from "../controls/useRowFocus";
import { useVirtualRows } from "../controls/useVirtualRows";
import { clickSelection, contextSelection, NO_SELECTION, selectAll, type ClickModifiers, type Selection } from "../installed/selection";
import { isSelectAllKey } from "../lib/keyboard";
import type { MenuGroupInput } from "../lib/menuModel";
import { rowSizeInfo, toRowSize } from "../lib/rowSizes";
import { useElementWidth } from "../lib/useElementWidth";
import { ModTableCells } from "./ModTableCells";
import { useModTableCards } from "./modTableCards";
import {
    cardOf,
    MOD_TABLE_COLUMNS,
    MOD_TABLE_FLEXIBLE_COLUMN,
    MOD_TABLE_HEADER_HEIGHT,
    rowName,
    type ModTableCard,
    type ModTableRow,
    type ModTableSortDirection,
    type ModTableSortKey,
} from "./modTableRow";
import { sortModRows } from "./modTableSort";
import "./modTable.css";

export interface ModTableProps<R extends ModTableRow> {
    rows: readonly R[];
    /** The grid's accessible label. */
    label: string;
    /** The layout value that keeps the columns. */
    layoutName: string;
    /** "small", "medium" or "large"; anything else is small. */
    rowSize: string;
    className?: string;
    sortKey: ModTableSortKey | null;
    sortDirection: ModTableSortDirection;
    onSort: (key: ModTableSortKey) => void;
    /** The groups of the row menu, for the acted-on mod ids, the row and its card. */
    rowMenu: (modIds: string[], row: R, card: ModTableCard | undefined) => ReadonlyArray<MenuGroupInput>;
    /** Enter on a row: its primary action; absent when the rows have none. */
    onOpen?: (row: R, card: ModTableCard | undefined) => void;
    /** Lower-cased mod ids whose versions are being looked up. */
    resolving: ReadonlySet<string>;
    onDelete?: (modIds: string[]) => void;
    scrollRef?: Ref<HTMLDivElement>;
    onDragStart?: (event: PointerEvent<HTMLElement>, modIds: string[], label: string) => void;
    /** True during the click that ends a drag. */
    endedDrag?: () => boolean;
    /** Mod ids being dragged (any letter case). */
    dragging?: readonly string[];
    /** Shown instead of the rows when there are none. */
    empty: ReactNode;
}

const keyOf = (modId: string) => modId.toLowerCase();

function setRef<T>(ref: Ref<T> | undefined, value: T | null): void {
    if (typeof ref === "function") ref(value);
    else if (ref) (ref as { current: T | null }).current = value;
}

export function ModTable<R extends ModTableRow>(props: ModTableProps<R>) {
    const { rows, onDelete, onDragStart, endedDrag } = props;
    const scroller = useRef<HTMLDivElement | null>(null);
    const [frame, setFrame] = useState<HTMLDivElement | null>(null);
    const layout = useColumnLayout(props.layoutName, MOD_TABLE_COLUMNS, MOD_TABLE_FLEXIBLE_COLUMN, useElementWidth(frame));
    const size = rowSizeInfo(toRowSize(props.rowSize, "small"));
    const { cards, loading } = useModTableCards(rows);
    const menu = useActionMenu();
    const [selection, setSelection] = useState<Selection>(NO_SELECTION);

    const sorted = useMemo(
        () => sortModRows(rows, cards, props.sortKey, props.sortDirection),
        [rows, cards, props.sortKey, props.sortDirection],
    );
    const shownKeys = useMemo(() => sorted.map((row) => keyOf(row.modId)), [sorted]);
    const shownSet = useMemo(() => new Set(shownKeys), [shownKeys]);
    // Ids selected earlier whose rows are gone do not count.
    const selected = useMemo(
        () => new Set([...selection.keys].filter((key) => shownSet.has(key))),
        [shownSet, selection],
    );
    const dragging = useMemo(() => new Set((props.dragging ?? []).map(keyOf)), [props.dragging]);
    const idsOf = (keys: ReadonlySet<string>) => sorted.filter((row) => keys.has(keyOf(row.modId))).map((row) => row.modId);
    /** The rows an action on `row` reaches: the selection when the row is in it, else the row. */
    const actedOn = (row: R) => (selected.has(keyOf(row.modId)) ? idsOf(selected) : [row.modId]);

    const select = (key: string, modifiers: ClickModifiers) =>
        setSelection(clickSelection({ keys: selected, anchor: selection.anchor }, key, shownKeys, modifiers));
    const onRowClick = (row: R, event: MouseEvent) => {
        if (endedDrag?.()) return;
        select(keyOf(row.modId), { toggle: event.ctrlKey || event.metaKey, range: event.shiftKey });
    };

    const virtualizer = useVirtualRows({
        keys: shownKeys,
        scroller,
        rowHeight: size.rowHeight,
        headerHeight: MOD_TABLE_HEADER_HEIGHT,
    });
    const onOpen = props.onOpen;
    const focus = useRowFocus({
        keys: shownKeys,
        preferred: selection.anchor,
        scroller,
        rows: virtualizer,
        onSelect: select,
        onOpen: onOpen
            ? (key) => {
                  const row = sorted.find((candidate) => keyOf(candidate.modId) === key);
                  if (row) onOpen(row, cardOf(cards, row.modId));
              }
            : undefined,
    });

    const onRowMenu = (row: R, event: MouseEvent<HTMLElement>) => {
        event.preventDefault();
        const key = keyOf(row.modId);
        const modIds = actedOn(row);
        if (!selected.has(key)) setSelection(contextSelection({ keys: selected, anchor: selection.anchor }, key));
        const card = cardOf(cards, row.modId);
        menu.open(event, `Actions for ${rowName(row, card)}`, props.rowMenu(modIds, row, card));
    };

    const onRowPress = (row: R, event: PointerEvent<HTMLElement>) => {
        if (!onDragStart || event.button !== 0) return;
        const modIds = actedOn(row);
        const label = modIds.length > 1 ? `${modIds.length} mods` : rowName(row, cardOf(cards, row.modId));
        onDragStart(event, modIds, label);
    };

    const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
        if (focus.onKeyDown(event)) return;
        if ((event.key === "Delete" || event.key === "Backspace") && onDelete && selected.size > 0) {
            event.preventDefault();
            onDelete(idsOf(selected));
        } else if (event.key === "Escape" && selected.size > 0) {
            event.preventDefault();
            setSelection(NO_SELECTION);
        } else if (isSelectAllKey(event)) {
            event.preventDefault();
            setSelection(selectAll(shownKeys, selection.anchor));
        }
    };

    return (
        <div
            ref={(element) => {
                scroller.current = element;
                setFrame(element);
                setRef(props.scrollRef, element);
            }}
            className={`table-frame mod-table${props.className ? ` ${props.className}` : ""}`}
            role="grid"
            aria-label={props.label}
            aria-rowcount={rows.length + 1}
            aria-multiselectable="true"
            tabIndex={focus.frameTabIndex}
            onFocus={focus.onFrameFocus}
            onMouseDown={focus.onFrameMouseDown}
            onKeyDown={onKeyDown}
        >
            <TableHeader
                layout={layout}
                sortKey={props.sortKey}
                direction={props.sortDirection}
                onSort={(key) => props.onSort(key as ModTableSortKey)}
                height={MOD_TABLE_HEADER_HEIGHT}
            />
            {sorted.length === 0 ? (
                <div className="mod-table__empty">{props.empty}</div>
            ) : (
                <div
                    className="table-rows"
                    role="rowgroup"
                    style={{ height: virtualizer.getTotalSize(), minWidth: layout.minWidth }}
                >
                    {virtualizer.getVirtualItems().map((item) => {
                        const row = sorted[item.index]!;
                        const key = shownKeys[item.index]!;
                        const isSelected = selected.has(key);
                        const classes = [
                            "table-row mod-table__row",
                            isSelected ? "table-row--selected" : "",
                            row.isActive === false ? "mod-table__row--inactive" : "",
                            dragging.has(key) ? "mod-table__row--dragged" : "",
                        ].filter(Boolean);
                        return (
                            <div
                                key={item.key}
                                className={classes.join(" ")}
                                role="row"
                                aria-rowindex={item.index + 2}
                                aria-selected={isSelected}
                                tabIndex={key === focus.focusKey ? 0 : -1}
                                data-row-key={key}
                                data-mod-id={row.modId}
                                style={{
                                    height: size.rowHeight,
                                    transform: `translateY(${item.start - MOD_TABLE_HEADER_HEIGHT}px)`,
                                    gridTemplateColumns: layout.gridTemplateColumns,
                                }}
                                onFocus={() => focus.onRowFocus(key)}
                                onClick={(event) => onRowClick(row, event)}
                                onContextMenu={(event) => onRowMenu(row, event)}
                                onPointerDown={(event) => onRowPress(row, event)}
                            >
                                <ModTableCells
                                    columns={layout.columns}
                                    row={row}
                                    card={cardOf(cards, row.modId)}
                                    cardsLoading={loading}
                                    resolving={props.resolving.has(key)}
                                    iconSize={size.iconSize}
                                />
                            </div>
                        );
                    })}
                </div>
            )}
        </div>
    );
}
