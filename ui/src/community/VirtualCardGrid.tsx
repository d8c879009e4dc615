// The cards of a long list in the card grid's columns, drawn virtually: only the rows of cards in
// view of the scrolling box around the grid, and a few rows on each side, are in the document, so
// a listing of any length costs what one screen of cards costs. The grid spans its parent grid's
// columns and lays its rows out as the card grid does (columns of at least 300 pixels, 10 apart);
// each row is measured once drawn. Page thread only.

import { useVirtualizer } from "@tanstack/react-virtual";
import { Fragment, useLayoutEffect, useRef, useState, type ReactNode } from "react";

const MIN_CARD_WIDTH = 300;
const GAP = 10;
const ROW_ESTIMATE = 112;
const OVERSCAN_ROWS = 4;

export interface VirtualCardGridProps<T> {
    items: readonly T[];
    keyOf: (item: T) => string;
    render: (item: T) => ReactNode;
}

function scrollingParent(element: HTMLElement): HTMLElement | null {
    for (let node = element.parentElement; node; node = node.parentElement) {
        const overflow = getComputedStyle(node).overflowY;
        if (overflow === "auto" || overflow === "scroll") return node;
    }
    return null;
}

/** How many columns `repeat(auto-fill, minmax(300px, 1fr))` with a 10-pixel gap makes. */
export function gridColumns(width: number): number {
    return Math.max(1, Math.floor((width + GAP) / (MIN_CARD_WIDTH + GAP)));
}

export function VirtualCardGrid<T>({ items, keyOf, render }: VirtualCardGridProps<T>) {
    const grid = useRef<HTMLDivElement>(null);
    // Undefined until the first layout looked for the box; null when there is none.
    const [scroller, setScroller] = useState<HTMLElement | null | undefined>(undefined);
    const [columns, setColumns] = useState(1);
    const [margin, setMargin] = useState(0);

    useLayoutEffect(() => {
        const element = grid.current;
        if (!element) return;
        const box = scrollingParent(element);
        setScroller(box);
        const place = () => {
            setColumns(gridColumns(element.clientWidth));
            if (box) setMargin(element.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop);
        };
        place();
        if (typeof ResizeObserver === "undefined") return;
        // The grid moves when what lies above it in the box grows or shrinks.
        const observer = new ResizeObserver(place);
        observer.observe(element);
        if (box) for (const child of Array.from(box.children)) observer.observe(child);
        return () => observer.disconnect();
    }, []);

    const rows = Math.ceil(items.length / columns);
    const virtualizer = useVirtualizer<HTMLElement, HTMLDivElement>({
        count: rows,
        getScrollElement: () => scroller ?? null,
        estimateSize: () => ROW_ESTIMATE,
        overscan: OVERSCAN_ROWS,
        gap: GAP,
        scrollMargin: margin,
        getItemKey: (row) => keyOf(items[row * columns]!),
    });

    if (scroller === undefined) return <div ref={grid} className="virtual-card-grid" />;
    if (scroller === null) {
        // Outside a scrolling box (a document that lays nothing out) there is no view to draw
        // against: the cards are drawn as a plain grid.
        return (
            <div ref={grid} className="virtual-card-grid virtual-card-grid--plain modlist-grid">
                {items.map((item) => (
                    <Fragment key={keyOf(item)}>{render(item)}</Fragment>
                ))}
            </div>
        );
    }
    return (
        <div ref={grid} className="virtual-card-grid" style={{ height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((row) => (
                <div
                    key={row.key}
                    ref={virtualizer.measureElement}
                    data-index={row.index}
                    className="modlist-grid virtual-card-grid__row"
                    style={{ transform: `translateY(${row.start - margin}px)` }}
                >
                    {items.slice(row.index * columns, (row.index + 1) * columns).map((item) => (
                        <Fragment key={keyOf(item)}>{render(item)}</Fragment>
                    ))}
                </div>
            ))}
        </div>
    );
}
