// The installed mods table: a grid with one header row and virtualised rows (only the visible
// rows plus 12 on each side are drawn). Clicks select, a right-click opens the row menu, Escape
// clears the selection and Ctrl or Cmd+A selects every shown row.

import { useVirtualizer } from "@tanstack/react-virtual";
import { useEffect, useRef, type KeyboardEvent, type MouseEvent } from "react";
import type { InstalledMod, ModDbSummary, Os } from "../bindings";
import { TableHeader } from "../controls/TableHeader";
import { useColumnLayout } from "../controls/useColumnLayout";
import { isSelectAllKey } from "../lib/keyboard";
import type { RowSize } from "../lib/rowSizes";
import { rowSizeInfo } from "../lib/rowSizes";
import { modCell } from "./ModCells";
import { FLEXIBLE_COLUMN, INSTALLED_COLUMNS_LAYOUT, MOD_COLUMNS } from "./modColumns";
import { modStatus } from "./modStatus";
import type { ModSort, ModSortKey, Summaries } from "./shownMods";

export const HEADER_HEIGHT = 42;
const OVERSCAN = 12;

export interface ModsTableProps {
    os: Os;
    rows: readonly InstalledMod[];
    summaries: Summaries;
    progress: ReadonlyMap<string, string>;
    selected: ReadonlySet<string>;
    rowSize: RowSize;
    sort: ModSort;
    busy: boolean;
    onSort: (key: ModSortKey) => void;
    onRowClick: (mod: InstalledMod, event: MouseEvent) => void;
    onRowMenu: (mod: InstalledMod, event: MouseEvent) => void;
    onClearSelection: () => void;
    onSelectAll: () => void;
    onSwitch: (mod: InstalledMod, active: boolean) => void;
    onUpdate: (mod: InstalledMod) => void;
}

export function ModsTable(props: ModsTableProps) {
    const { rows, summaries, rowSize } = props;
    const layout = useColumnLayout(INSTALLED_COLUMNS_LAYOUT, MOD_COLUMNS, FLEXIBLE_COLUMN);
    const scroller = useRef<HTMLDivElement | null>(null);
    const size = rowSizeInfo(rowSize);
    const virtualizer = useVirtualizer({
        count: rows.length,
        getScrollElement: () => scroller.current,
        estimateSize: () => size.rowHeight,
        overscan: OVERSCAN,
        scrollMargin: HEADER_HEIGHT,
        getItemKey: (index) => rows[index]!.key,
    });
    useEffect(() => virtualizer.measure(), [virtualizer, size.rowHeight]);

    // A press on a row focuses the table without scrolling it: a scroll that a focus causes
    // arrives after the right-click's menu has opened, and menus close on any scroll.
    const onMouseDown = (event: MouseEvent) => {
        if ((event.target as Element).closest("button, input, a, [role='separator']")) return;
        event.preventDefault();
        scroller.current?.focus({ preventScroll: true });
    };

    const onKeyDown = (event: KeyboardEvent) => {
        if (event.key === "Escape") {
            event.preventDefault();
            props.onClearSelection();
        } else if (isSelectAllKey(event)) {
            event.preventDefault();
            props.onSelectAll();
        }
    };

    return (
        <div
            ref={scroller}
            className="table-frame mods-table"
            role="grid"
            aria-label="Installed mods"
            aria-rowcount={rows.length + 1}
            aria-multiselectable="true"
            tabIndex={0}
            onMouseDown={onMouseDown}
            onKeyDown={onKeyDown}
        >
            <TableHeader
                layout={layout}
                sortKey={props.sort.key}
                direction={props.sort.direction}
                onSort={(key) => props.onSort(key as ModSortKey)}
                height={HEADER_HEIGHT}
            />
            <div
                className="mods-table__body"
                role="rowgroup"
                style={{ height: virtualizer.getTotalSize(), minWidth: layout.minWidth }}
            >
                {virtualizer.getVirtualItems().map((item) => {
                    const mod = rows[item.index]!;
                    const summary: ModDbSummary | undefined = summaries.get(mod.key);
                    const selected = props.selected.has(mod.key);
                    const context = {
                        os: props.os,
                        mod,
                        summary,
                        progress: props.progress.get(mod.key),
                        busy: props.busy,
                        iconSize: size.iconSize,
                        onSwitch: props.onSwitch,
                        onUpdate: props.onUpdate,
                    };
                    return (
                        <div
                            key={item.key}
                            className={`table-row mod-row mod-row--${modStatus(mod)}${selected ? " table-row--selected" : ""}`}
                            role="row"
                            aria-rowindex={item.index + 2}
                            aria-selected={selected}
                            data-key={mod.key}
                            data-status={modStatus(mod)}
                            style={{
                                height: size.rowHeight,
                                transform: `translateY(${item.start - HEADER_HEIGHT}px)`,
                                gridTemplateColumns: layout.gridTemplateColumns,
                            }}
                            onClick={(event) => props.onRowClick(mod, event)}
                            onContextMenu={(event) => props.onRowMenu(mod, event)}
                        >
                            {layout.columns.map(({ def }) => (
                                <div key={def.id} className={`table-cell mod-cell mod-cell--${def.id}`} role="gridcell">
                                    {modCell(def.id, context)}
                                </div>
                            ))}
                        </div>
                    );
                })}
            </div>
        </div>
    );
}
