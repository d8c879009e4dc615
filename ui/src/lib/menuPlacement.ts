// Where an own menu appears: at the point, flipped left or up by its own size when it would pass
// the window's edge less a margin, and always kept the margin inside the window.

export const MENU_EDGE_MARGIN = 8;

export interface Point {
    x: number;
    y: number;
}

export interface Size {
    width: number;
    height: number;
}

function placeOnAxis(at: number, extent: number, window: number): number {
    let start = at;
    if (start + extent > window - MENU_EDGE_MARGIN) {
        start = at - extent;
    }
    const furthest = window - MENU_EDGE_MARGIN - extent;
    return Math.max(MENU_EDGE_MARGIN, Math.min(start, furthest));
}

/** The menu's top-left corner in window pixels. */
export function placeMenu(point: Point, menu: Size, window: Size): Point {
    return {
        x: placeOnAxis(point.x, menu.width, window.width),
        y: placeOnAxis(point.y, menu.height, window.height),
    };
}
