// The column layout of one mod table: visible columns and their widths, the grid template, the
// "Columns" menu of the header and the resizing of a column by its handle. The layout is stored as
// one layout value under the table's name; a drag is stored once, on release, if it changed the
// width. Given the width the table's frame leaves, the columns the player has not sized are
// narrowed to fit it (never below their minimums), so the last column is reached without
// scrolling sideways; given also what each column's content needs, they take that width instead
// and the least important give way first (a compact form, then left out) where it doesn't fit.

import { useCallback, useMemo, useRef, useState, type MouseEvent, type PointerEvent } from "react";
import {
    clampColumnWidth,
    fitColumnsToContent,
    fitColumnWidths,
    gridTemplate,
    parseColumnLayout,
    serializeColumnLayout,
    tableMinWidth,
    toggleColumnHidden,
    visibleColumns,
    withColumnWidth,
    withoutColumnWidth,
    type ColumnDef,
    type ColumnNeeds,
    type VisibleColumn,
} from "../lib/columnLayout";
import { EMPTY_COLUMN_LAYOUT } from "../lib/storageKeys";
import { useLayoutValue } from "../lib/useLayoutValue";
import { useActionMenu } from "./ActionMenu";

export interface ColumnLayoutHandle {
    columns: VisibleColumn[];
    /** The columns drawn in their compact form for lack of room. */
    compact: ReadonlySet<string>;
    gridTemplateColumns: string;
    minWidth: number;
    /** The id of the column being resized, or null. */
    resizingId: string | null;
    openColumnsMenu: (event: MouseEvent<HTMLElement>) => void;
    startResize: (event: PointerEvent<HTMLElement>, columnId: string) => void;
    resetWidth: (columnId: string) => void;
}

const NOTHING_COMPACT: ReadonlySet<string> = new Set();

interface LiveResize {
    id: string;
    width: number;
}

export function useColumnLayout(
    tableName: string,
    definitions: readonly ColumnDef[],
    flexibleId: string,
    /** The width the frame leaves the columns; null until it is known. */
    available: number | null = null,
    /** What each column's content needs, when it is known. */
    needs: ColumnNeeds | null = null,
): ColumnLayoutHandle {
    const [storedText, setStoredText] = useLayoutValue<string>(tableName, EMPTY_COLUMN_LAYOUT);
    const [live, setLive] = useState<LiveResize | null>(null);
    const menu = useActionMenu();
    const definitionsRef = useRef(definitions);
    definitionsRef.current = definitions;

    const stored = useMemo(
        () => parseColumnLayout(storedText, definitions),
        [storedText, definitions],
    );
    const current = live ? { ...stored, widths: { ...stored.widths, [live.id]: live.width } } : stored;
    const visible = visibleColumns(definitions, current);
    const fitted = needs
        ? fitColumnsToContent(visible, current, available, needs)
        : { columns: fitColumnWidths(visible, current, available), compact: NOTHING_COMPACT };
    const shown = fitted.columns;
    // A resize starts from the width the column is drawn with, fitted or not.
    const shownRef = useRef(shown);
    shownRef.current = shown;

    const updateLayout = useCallback(
        (change: (text: string) => string) => setStoredText((current) => change(current)),
        [setStoredText],
    );

    const openColumnsMenu = useCallback(
        (event: MouseEvent<HTMLElement>) => {
            const hideable = definitionsRef.current.filter((column) => column.hideable);
            menu.open(event, "Columns", [
                hideable.map((column) => ({
                    label: column.label,
                    checked: !stored.hidden.includes(column.id),
                    keepOpen: true,
                    // Reads the latest stored layout, so toggles in one opening add up.
                    run: () =>
                        updateLayout((text) =>
                            serializeColumnLayout(
                                toggleColumnHidden(parseColumnLayout(text, definitionsRef.current), column),
                            ),
                        ),
                })),
                [{ label: "Reset columns", run: () => updateLayout(() => EMPTY_COLUMN_LAYOUT) }],
            ]);
        },
        [menu, stored, updateLayout],
    );

    const startResize = useCallback(
        (event: PointerEvent<HTMLElement>, columnId: string) => {
            const column = definitionsRef.current.find((candidate) => candidate.id === columnId);
            if (!column?.resizable || event.button !== 0) {
                return;
            }
            event.preventDefault();
            event.stopPropagation();
            const handle = event.currentTarget;
            const pointerId = event.pointerId;
            handle.setPointerCapture(pointerId);
            const startX = event.clientX;
            const startWidth =
                shownRef.current.find((candidate) => candidate.def.id === columnId)?.width ?? column.width;
            let width = startWidth;
            setLive({ id: columnId, width });

            const onMove = (move: globalThis.PointerEvent) => {
                if (move.pointerId !== pointerId) {
                    return;
                }
                width = clampColumnWidth(column, startWidth + move.clientX - startX);
                setLive({ id: columnId, width });
            };
            const onEnd = (end: globalThis.PointerEvent) => {
                if (end.pointerId !== pointerId) {
                    return;
                }
                handle.removeEventListener("pointermove", onMove);
                handle.removeEventListener("pointerup", onEnd);
                handle.removeEventListener("pointercancel", onEnd);
                setLive(null);
                if (width !== startWidth) {
                    updateLayout((text) =>
                        serializeColumnLayout(
                            withColumnWidth(parseColumnLayout(text, definitionsRef.current), column, width),
                        ),
                    );
                }
            };
            handle.addEventListener("pointermove", onMove);
            handle.addEventListener("pointerup", onEnd);
            handle.addEventListener("pointercancel", onEnd);
        },
        [updateLayout],
    );

    const resetWidth = useCallback(
        (columnId: string) =>
            updateLayout((text) =>
                serializeColumnLayout(
                    withoutColumnWidth(parseColumnLayout(text, definitionsRef.current), columnId),
                ),
            ),
        [updateLayout],
    );

    return {
        columns: shown,
        compact: fitted.compact,
        gridTemplateColumns: gridTemplate(shown, flexibleId),
        minWidth: tableMinWidth(shown),
        resizingId: live?.id ?? null,
        openColumnsMenu,
        startResize,
        resetWidth,
    };
}
