// Widths of the resizable side pane of a split workspace.
//
// A right pane defaults to 320 pixels (at least 260), a left pane to 260 (at least 180); both may
// take half the workspace, at most 560. A wide pane stores 0 for "automatic", which is
// max(440, 42 % of the workspace); it takes at least 360 and at most half the workspace, at most
// 880. Until the workspace's width is known, the maximum is the default (or automatic) width.

export type PaneSide = "left" | "right";

export interface PaneKind {
    side: PaneSide;
    wide: boolean;
}

export interface PaneLimits {
    /** What a reset stores. */
    stored: number;
    min: number;
    cap: number;
}

/** The value an older version stored on a wide pane, read as automatic. */
export const LEGACY_WIDE_PANE_WIDTH = 320;
export const PANE_KEY_STEP_PX = 16;

export function paneLimits(kind: PaneKind): PaneLimits {
    if (kind.wide) {
        return { stored: 0, min: 360, cap: 880 };
    }
    return kind.side === "left"
        ? { stored: 260, min: 180, cap: 560 }
        : { stored: 320, min: 260, cap: 560 };
}

/** The automatic width of a wide pane. */
export function automaticPaneWidth(workspaceWidth: number | null): number {
    return Math.max(440, Math.round(0.42 * (workspaceWidth ?? 0)));
}

export interface PaneBounds {
    min: number;
    max: number;
}

export function paneBounds(kind: PaneKind, workspaceWidth: number | null): PaneBounds {
    const limits = paneLimits(kind);
    let max: number;
    if (workspaceWidth === null) {
        max = kind.wide ? automaticPaneWidth(null) : limits.stored;
    } else {
        max = Math.min(Math.floor(workspaceWidth / 2), limits.cap);
    }
    return { min: limits.min, max: Math.max(limits.min, max) };
}

export function clampPaneWidth(width: number, bounds: PaneBounds): number {
    return Math.max(bounds.min, Math.min(bounds.max, Math.round(width)));
}

/** The width drawn: the stored one (or the automatic one for 0) within the bounds. */
export function shownPaneWidth(
    kind: PaneKind,
    stored: number,
    workspaceWidth: number | null,
): number {
    const wanted = kind.wide && stored === 0 ? automaticPaneWidth(workspaceWidth) : stored;
    return clampPaneWidth(wanted, paneBounds(kind, workspaceWidth));
}

/**
 * The width after dragging the divider by `movedX` pixels from a drag that started at
 * `startWidth`: movement towards the pane's side grows it.
 */
export function draggedPaneWidth(
    side: PaneSide,
    startWidth: number,
    movedX: number,
    bounds: PaneBounds,
): number {
    const grown = side === "right" ? startWidth - movedX : startWidth + movedX;
    return clampPaneWidth(grown, bounds);
}

/** Narrow windows put a right pane under the main area. */
export function isNarrowWorkspace(windowWidth: number, sidebarExpanded: boolean): boolean {
    return windowWidth <= 850 || (sidebarExpanded && windowWidth <= 1020);
}
