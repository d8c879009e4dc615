// A main area with a resizable side pane. The pane's width is a layout value under the workspace's
// name; the divider between the two drags, double-clicks back to the default and answers the arrow
// keys, Home and End. On narrow windows a right pane goes under the main area instead, and the
// divider (and an empty pane) are hidden.

import {
    useEffect,
    useLayoutEffect,
    useRef,
    useState,
    type KeyboardEvent,
    type PointerEvent,
    type ReactNode,
} from "react";
import {
    clampPaneWidth,
    draggedPaneWidth,
    isNarrowWorkspace,
    LEGACY_WIDE_PANE_WIDTH,
    PANE_KEY_STEP_PX,
    paneBounds,
    paneLimits,
    shownPaneWidth,
    type PaneKind,
    type PaneSide,
} from "../lib/paneWidths";
import { useLayoutValue } from "../lib/useLayoutValue";
import "./split.css";

export interface SplitWorkspaceProps {
    /** Name of the stored width. */
    name: string;
    side?: PaneSide;
    wide?: boolean;
    className?: string;
    main: ReactNode;
    /** The pane's content; nothing for an empty pane. */
    pane: ReactNode;
    /** The pane shows only its empty state (hidden like an absent pane on narrow windows). */
    paneEmpty?: boolean;
    /** Further elements drawn after the main area and the pane. */
    children?: ReactNode;
}

/** The element's width; null until it is laid out (a hidden page's workspace measures 0). */
function useElementWidth(element: { current: HTMLElement | null }): number | null {
    const [width, setWidth] = useState<number | null>(null);
    useEffect(() => {
        const node = element.current;
        if (!node || typeof ResizeObserver === "undefined") {
            return;
        }
        const measure = () => setWidth(node.clientWidth > 0 ? node.clientWidth : null);
        const observer = new ResizeObserver(measure);
        observer.observe(node);
        measure();
        return () => observer.disconnect();
    }, [element]);
    return width;
}

/**
 * The window's width. A hidden page's effects are stopped, so a resize while it was hidden went
 * unseen: the width is read again whenever the effect starts (the page is shown), before paint.
 */
function useWindowWidth(): number {
    const [width, setWidth] = useState(() => window.innerWidth);
    useLayoutEffect(() => {
        const onResize = () => setWidth(window.innerWidth);
        onResize();
        window.addEventListener("resize", onResize);
        return () => window.removeEventListener("resize", onResize);
    }, []);
    return width;
}

export function SplitWorkspace({
    name,
    side = "right",
    wide = false,
    className,
    main,
    pane,
    paneEmpty,
    children,
}: SplitWorkspaceProps) {
    const kind: PaneKind = { side, wide };
    const limits = paneLimits(kind);
    const [stored, setStored] = useLayoutValue<number>(
        name,
        limits.stored,
        wide ? LEGACY_WIDE_PANE_WIDTH : undefined,
    );
    const [sidebarCollapsed] = useLayoutValue<boolean>("sidebar", false);
    const workspace = useRef<HTMLDivElement | null>(null);
    const workspaceWidth = useElementWidth(workspace);
    const windowWidth = useWindowWidth();
    const drag = useRef<{ pointerId: number; startX: number; startWidth: number } | null>(null);

    const bounds = paneBounds(kind, workspaceWidth);
    const width = shownPaneWidth(kind, stored, workspaceWidth);
    const stacked = side === "right" && isNarrowWorkspace(windowWidth, !sidebarCollapsed);
    const empty = paneEmpty ?? (pane === null || pane === undefined || pane === false);

    const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
        if (event.button !== 0) {
            return;
        }
        event.preventDefault();
        event.currentTarget.setPointerCapture(event.pointerId);
        drag.current = { pointerId: event.pointerId, startX: event.clientX, startWidth: width };
    };

    const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
        const current = drag.current;
        if (!current || current.pointerId !== event.pointerId) {
            return;
        }
        setStored(draggedPaneWidth(side, current.startWidth, event.clientX - current.startX, bounds));
    };

    const endDrag = (event: PointerEvent<HTMLDivElement>) => {
        if (drag.current?.pointerId === event.pointerId) {
            drag.current = null;
        }
    };

    const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
        // Moving the divider towards the pane's side grows the pane.
        const towardsPane = side === "right" ? "ArrowLeft" : "ArrowRight";
        const awayFromPane = side === "right" ? "ArrowRight" : "ArrowLeft";
        let next: number;
        if (event.key === towardsPane) {
            next = clampPaneWidth(width + PANE_KEY_STEP_PX, bounds);
        } else if (event.key === awayFromPane) {
            next = clampPaneWidth(width - PANE_KEY_STEP_PX, bounds);
        } else if (event.key === "Home") {
            next = bounds.min;
        } else if (event.key === "End") {
            next = bounds.max;
        } else {
            return;
        }
        event.preventDefault();
        setStored(next);
    };

    const classes = [
        "split-workspace",
        `split-workspace--${side}`,
        wide ? "split-workspace--wide" : "",
        stacked ? "split-workspace--stacked" : "",
        className ?? "",
    ]
        .filter(Boolean)
        .join(" ");

    const divider =
        stacked ? null : (
            <div
                className="split-workspace__divider"
                role="separator"
                aria-orientation="vertical"
                aria-label={side === "left" ? "Resize config file list" : "Resize details pane"}
                aria-valuemin={bounds.min}
                aria-valuemax={bounds.max}
                aria-valuenow={width}
                title="Drag to resize. Double-click to reset."
                tabIndex={0}
                onPointerDown={onPointerDown}
                onPointerMove={onPointerMove}
                onPointerUp={endDrag}
                onPointerCancel={endDrag}
                onLostPointerCapture={endDrag}
                onDoubleClick={() => setStored(limits.stored)}
                onKeyDown={onKeyDown}
            />
        );
    const paneElement =
        stacked && empty ? null : (
            <aside
                className="split-workspace__pane"
                style={stacked ? undefined : { width, flexBasis: width }}
            >
                {pane}
            </aside>
        );
    const mainElement = <div className="split-workspace__main">{main}</div>;

    return (
        <div ref={workspace} className={classes}>
            {side === "left" ? (
                <>
                    {paneElement}
                    {divider}
                    {mainElement}
                </>
            ) : (
                <>
                    {mainElement}
                    {divider}
                    {paneElement}
                </>
            )}
            {children}
        </div>
    );
}
