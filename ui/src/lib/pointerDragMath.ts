// The geometry of pointer drag and drop: when a press becomes a drag, and where the ghost is drawn.

import type { Point } from "./menuPlacement";

/** A press becomes a drag once the pointer has moved this far from where it was pressed. */
export const DRAG_START_DISTANCE_PX = 6;
export const GHOST_OFFSET_X = 14;
export const GHOST_OFFSET_Y = 12;

export function hasDragStarted(pressedAt: Point, now: Point): boolean {
    return Math.hypot(now.x - pressedAt.x, now.y - pressedAt.y) >= DRAG_START_DISTANCE_PX;
}

export function ghostPosition(pointer: Point): Point {
    return { x: pointer.x + GHOST_OFFSET_X, y: pointer.y + GHOST_OFFSET_Y };
}
