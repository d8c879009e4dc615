// When a restored scroll position counts as reached, or as given up.

/** Restoring stops once the container is this close to the stored position. */
export const SCROLL_RESTORE_TOLERANCE_PX = 1;
/** Restoring gives up this long after the page became active. */
export const SCROLL_RESTORE_LIMIT_MS = 2000;

/** A stored position of 0, or none, needs no restoring. */
export function needsScrollRestore(stored: number | null | undefined): stored is number {
    return typeof stored === "number" && Number.isFinite(stored) && stored > 0;
}

export function isScrollRestoreFinished(
    target: number,
    current: number,
    elapsedMs: number,
): boolean {
    return (
        Math.abs(current - target) <= SCROLL_RESTORE_TOLERANCE_PX ||
        elapsedMs >= SCROLL_RESTORE_LIMIT_MS
    );
}
