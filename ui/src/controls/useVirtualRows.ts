// The virtualised rows of a mod table: the rows in view and 12 on each side are drawn, each as
// high as the table's row size, below a sticky header of `headerHeight` pixels that lies in the
// same scroll box. When the row size changes, the row that was first in view (the one just under
// the header) is scrolled back to just under the header, instead of whatever row the old scroll
// offset now points at. Page thread only.

import { useVirtualizer, type Virtualizer } from "@tanstack/react-virtual";
import { useCallback, useLayoutEffect, useRef } from "react";

const OVERSCAN = 12;

export interface VirtualRowsOptions {
    /** The keys of the rows in their order; a new list only when the rows change. */
    keys: readonly string[];
    scroller: { current: HTMLElement | null };
    rowHeight: number;
    headerHeight: number;
}

export type VirtualRows = Virtualizer<HTMLElement, Element>;

export function useVirtualRows({ keys, scroller, rowHeight, headerHeight }: VirtualRowsOptions): VirtualRows {
    const count = keys.length;
    // A new key function makes the virtualiser lay out every row again: it changes with the rows.
    const keyOf = useCallback((index: number) => keys[index]!, [keys]);
    const virtualizer = useVirtualizer<HTMLElement, Element>({
        count,
        getScrollElement: () => scroller.current,
        estimateSize: () => rowHeight,
        overscan: OVERSCAN,
        // The header scrolls with the rows, and covers the top of the box: aligning a row to the
        // start puts it under the header, not behind it.
        scrollMargin: headerHeight,
        scrollPaddingStart: headerHeight,
        getItemKey: keyOf,
    });

    const drawnHeight = useRef(rowHeight);
    useLayoutEffect(() => {
        const before = drawnHeight.current;
        drawnHeight.current = rowHeight;
        if (before === rowHeight) return;
        // The offset still belongs to the old heights: the rows above the header's bottom edge.
        const first = Math.floor((scroller.current?.scrollTop ?? 0) / before);
        virtualizer.measure();
        if (first > 0) virtualizer.scrollToIndex(Math.min(first, count - 1), { align: "start" });
    }, [virtualizer, rowHeight, scroller, count]);

    return virtualizer;
}
