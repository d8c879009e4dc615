// The installed mods table: a grid with one header row and virtualised rows (only the visible
// rows plus 12 on each side are drawn). Clicks select, a right-click opens the row menu, Escape
// clears the selection and Ctrl or Cmd+A selects every shown row. One row at a time holds the
// table's tab stop: the arrows, Home and End move it, Space selects as a click does, Enter opens
// the row's details, and the menu keys open its menu. The columns take the width their texts need
// over all installed mods; where the frame leaves less, the least important give way first.

import { useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import type { InstalledMod, ModDbSummary, Os } from "../bindings";
import { TableHeader } from "../controls/TableHeader";
import { useColumnLayout } from "../controls/useColumnLayout";
import { useRowFocus } from "../controls/useRowFocus";
import { useVirtualRows } from "../controls/useVirtualRows";
import { isSelectAllKey } from "../lib/keyboard";
import type { RowSize } from "../lib/rowSizes";
import { rowSizeInfo } from "../lib/rowSizes";
import { useElementWidth } from "../lib/useElementWidth";
import { modCell } from "./ModCells";
import { canvasTextMeasure, modColumnNeeds, tableFonts } from "./modColumnNeeds";
import { FLEXIBLE_COLUMN, INSTALLED_COLUMNS_LAYOUT, MOD_COLUMNS } from "./modColumns";
import { modStatus } from "./modStatus";
import type { ClickModifiers } from "./selection";
import type { ModSort, ModSortKey, Summaries } from "./shownMods";

export const HEADER_HEIGHT = 42;

export interface ModsTableProps {
    os: Os;
    rows: readonly InstalledMod[];
    /** Every installed mod, shown or not: the columns are as wide as all of them need. */
    allMods: readonly InstalledMod[];
    summaries: Summaries;
    progress: ReadonlyMap<string, string>;
    selected: ReadonlySet<string>;
    /** The selection's anchor: the row that holds the tab stop until one has had focus. */
    anchor: string | null;
    rowSize: RowSize;
    sort: ModSort;
    busy: boolean;
    onSort: (key: ModSortKey) => void;
    onRowClick: (mod: InstalledMod, modifiers: ClickModifiers) => void;
    onRowMenu: (mod: InstalledMod, event: MouseEvent) => void;
    /** Enter on a row: show that mod's details. */
    onRowOpen: (mod: InstalledMod) => void;
    onClearSelection: () => void;
    onSelectAll: () => void;
    onSwitch: (mod: InstalledMod, active: boolean) => void;
    onUpdate: (mod: InstalledMod) => void;
}

const clickModifiers = (event: MouseEvent): ClickModifiers => ({
    toggle: event.ctrlKey || event.metaKey,
    range: event.shiftKey,
});

export function ModsTable(props: ModsTableProps) {
    const { rows, summaries, rowSize } = props;
    const scroller = useRef<HTMLDivElement | null>(null);
    const [frame, setFrame] = useState<HTMLDivElement | null>(null);
    const size = rowSizeInfo(rowSize);
    const measure = useMemo(() => (frame ? canvasTextMeasure() : null), [frame]);
    const needs = useMemo(
        () => (frame && measure ? modColumnNeeds(props.allMods, summaries, size.iconSize, measure, tableFonts(frame)) : null),
        [frame, measure, props.allMods, summaries, size.iconSize],
    );
    const layout = useColumnLayout(INSTALLED_COLUMNS_LAYOUT, MOD_COLUMNS, FLEXIBLE_COLUMN, useElementWidth(frame), needs);
    const keys = useMemo(() => rows.map((mod) => mod.key), [rows]);
    const virtualizer = useVirtualRows({ keys, scroller, rowHeight: size.rowHeight, headerHeight: HEADER_HEIGHT });
    const byKey = (key: string) => rows.find((mod) => mod.key === key);
    const focus = useRowFocus({
        keys,
        preferred: props.anchor,
        scroller,
        rows: virtualizer,
        onSelect: (key, modifiers) => {
            const mod = byKey(key);
            if (mod) props.onRowClick(mod, modifiers);
        },
        onOpen: (key) => {
            const mod = byKey(key);
            if (mod) props.onRowOpen(mod);
        },
    });

    const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
        if (focus.onKeyDown(event)) return;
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
            ref={(element) => {
                scroller.current = element;
                setFrame(element);
            }}
            className="table-frame mods-table"
            role="grid"
            aria-label="Installed mods"
            aria-rowcount={rows.length + 1}
            aria-multiselectable="true"
            tabIndex={focus.frameTabIndex}
            onFocus={focus.onFrameFocus}
            onMouseDown={focus.onFrameMouseDown}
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
                className="table-rows"
                role="rowgroup"
                style={{ height: virtualizer.getTotalSize(), minWidth: layout.minWidth }}
            >
                {virtualizer.getVirtualItems().map((item) => {
                    const mod = rows[item.index]!;
                    const summary: ModDbSummary | undefined = summaries.get(mod.key);
                    const selected = props.selected.has(mod.key);
                    const tabbable = mod.key === focus.focusKey;
                    const context = {
                        os: props.os,
                        mod,
                        summary,
                        progress: props.progress.get(mod.key),
                        busy: props.busy,
                        iconSize: size.iconSize,
                        tabbable,
                        compact: layout.compact,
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
                            tabIndex={tabbable ? 0 : -1}
                            data-row-key={mod.key}
                            data-key={mod.key}
                            data-status={modStatus(mod)}
                            style={{
                                height: size.rowHeight,
                                transform: `translateY(${item.start - HEADER_HEIGHT}px)`,
                                gridTemplateColumns: layout.gridTemplateColumns,
                            }}
                            onFocus={() => focus.onRowFocus(mod.key)}
                            onClick={(event) => props.onRowClick(mod, clickModifiers(event))}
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
