// Keyboard use of a mod table's rows: one row at a time can take focus (a roving tab stop), the
// arrow keys, Home and End move it, Space selects the focused row as a click would (Shift for a
// range from the anchor, Ctrl or Cmd to toggle), and Enter runs the row's primary action. The
// ContextMenu key and Shift+F10 need nothing here: the window's menu service opens the focused
// row's menu as a right-click on it.
//
// The rows are virtualised, so the row that holds the tab stop may not be drawn; the frame is then
// the tab stop and hands focus on to that row, scrolling it into view. A focus that moves to a row
// not drawn yet lands once the scroll has drawn it. Rows carry their key as `data-row-key`.
// Page thread only.

import { useEffect, useRef, useState, type FocusEvent, type KeyboardEvent, type MouseEvent } from "react";
import type { ClickModifiers } from "../installed/selection";
import type { VirtualRows } from "./useVirtualRows";

export interface RowFocusOptions {
    /** The keys of the shown rows, in their order. */
    keys: readonly string[];
    /** The row that holds the tab stop before any row had focus (the selection's anchor). */
    preferred: string | null;
    scroller: { current: HTMLElement | null };
    rows: VirtualRows;
    onSelect: (key: string, modifiers: ClickModifiers) => void;
    /** The row's primary action; absent when its rows have none. */
    onOpen?: (key: string) => void;
}

export interface RowFocus {
    /** The key of the row that holds the tab stop, or null without rows. */
    focusKey: string | null;
    /** The frame's tab index: the tab stop itself only while that row is not drawn. */
    frameTabIndex: number;
    onFrameFocus: (event: FocusEvent<HTMLElement>) => void;
    onFrameMouseDown: (event: MouseEvent<HTMLElement>) => void;
    onRowFocus: (key: string) => void;
    /** Handles the row keys; true when it took the key. */
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => boolean;
}

const ROW_SELECTOR = "[data-row-key]";

function drawnRow(scroller: HTMLElement | null, key: string): HTMLElement | null {
    for (const row of scroller?.querySelectorAll<HTMLElement>(ROW_SELECTOR) ?? []) {
        if (row.dataset.rowKey === key) return row;
    }
    return null;
}

/** Where a movement key takes the focus from `index` among `count` rows, or null for other keys. */
function movedRowIndex(key: string, index: number, count: number): number | null {
    switch (key) {
        case "ArrowDown":
            return Math.min(count - 1, index + 1);
        case "ArrowUp":
            return Math.max(0, index - 1);
        case "Home":
            return 0;
        case "End":
            return count - 1;
        default:
            return null;
    }
}

export function useRowFocus({ keys, preferred, scroller, rows, onSelect, onOpen }: RowFocusOptions): RowFocus {
    const [current, setCurrent] = useState<string | null>(null);
    const pending = useRef<string | null>(null);
    const pressing = useRef(false);

    const held = current !== null && keys.includes(current) ? current : null;
    const focusKey = held ?? (preferred !== null && keys.includes(preferred) ? preferred : (keys[0] ?? null));
    const focusIndex = focusKey === null ? -1 : keys.indexOf(focusKey);
    const items = rows.getVirtualItems();
    const drawn = focusIndex >= 0 && items.some((item) => item.index === focusIndex);

    // A focus asked for a row that was not drawn yet lands when it is.
    useEffect(() => {
        if (pending.current === null) return;
        const row = drawnRow(scroller.current, pending.current);
        if (row) {
            pending.current = null;
            row.focus({ preventScroll: true });
        }
    });

    const focusRow = (index: number) => {
        const key = keys[index];
        if (key === undefined) return;
        setCurrent(key);
        rows.scrollToIndex(index, { align: "auto" });
        const row = drawnRow(scroller.current, key);
        if (row) row.focus({ preventScroll: true });
        else pending.current = key;
    };

    return {
        focusKey,
        frameTabIndex: drawn ? -1 : 0,
        onFrameFocus: (event) => {
            if (event.target !== event.currentTarget || pressing.current || focusIndex < 0) return;
            focusRow(focusIndex);
        },
        // A press focuses its row (or the frame, off the rows) without scrolling: a scroll caused
        // by focusing arrives after a right-click's menu has opened, and menus close on any scroll.
        onFrameMouseDown: (event) => {
            const target = event.target as Element;
            if (target.closest("button, input, a, [role='separator']")) return;
            event.preventDefault();
            const row = target.closest<HTMLElement>(ROW_SELECTOR);
            pressing.current = true;
            (row ?? scroller.current)?.focus({ preventScroll: true });
            pressing.current = false;
        },
        onRowFocus: setCurrent,
        onKeyDown: (event) => {
            const row = event.target as HTMLElement;
            const key = row.dataset?.rowKey;
            if (key === undefined || !row.matches(ROW_SELECTOR)) return false;
            const index = keys.indexOf(key);
            const moved = movedRowIndex(event.key, index, keys.length);
            if (moved !== null && !event.altKey && !event.ctrlKey && !event.metaKey) {
                focusRow(moved);
            } else if (event.key === " ") {
                onSelect(key, { toggle: event.ctrlKey || event.metaKey, range: event.shiftKey });
            } else if (event.key === "Enter" && !event.repeat && onOpen) {
                onOpen(key);
            } else {
                return false;
            }
            event.preventDefault();
            return true;
        },
    };
}
