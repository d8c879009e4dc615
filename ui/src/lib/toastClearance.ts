// Where the toast stack's bottom edge goes so that it never covers a pane's footer. A footer that
// holds a pane's own buttons (the builder's Cancel and save) carries the attribute
// `data-toast-clear`; a toast resting over it would hide those buttons, and, since a toast under
// the pointer never times out, keep hiding them. The stack then stands above the highest such
// footer that shares its columns.
//
// Pure apart from reading the document's layout; the main thread.

/** The attribute that marks an element the toasts keep clear of. */
export const TOAST_CLEAR_ATTRIBUTE = "data-toast-clear";

/** The gap between the stack and the window's edge, and between the stack and a footer. */
export const TOAST_EDGE_GAP_PX = 16;
const FOOTER_GAP_PX = 8;

export interface Box {
    left: number;
    right: number;
    top: number;
    bottom: number;
}

/**
 * The stack's distance from the window's bottom: the edge gap, or more, so that it ends above every
 * footer whose box shares columns with the stack's and reaches into its lower half of the window.
 */
export function toastBottomOffset(stack: { left: number; right: number }, footers: readonly Box[], windowHeight: number): number {
    let offset = TOAST_EDGE_GAP_PX;
    for (const footer of footers) {
        const sharesColumns = footer.left < stack.right && footer.right > stack.left;
        const visible = footer.bottom > footer.top && footer.bottom > 0 && footer.top < windowHeight;
        // A footer high up in the window is no footer of the window's bottom edge; keeping clear of
        // it would lift the toasts off the screen.
        const low = footer.top > windowHeight / 2;
        if (sharesColumns && visible && low) {
            offset = Math.max(offset, Math.ceil(windowHeight - footer.top + FOOTER_GAP_PX));
        }
    }
    return offset;
}

/** The offset for the stack `element` against the marked footers of its document. */
export function measuredToastBottomOffset(element: HTMLElement): number {
    const stack = element.getBoundingClientRect();
    const footers = [...document.querySelectorAll<HTMLElement>(`[${TOAST_CLEAR_ATTRIBUTE}]`)].map((footer) =>
        footer.getBoundingClientRect(),
    );
    return toastBottomOffset(stack, footers, window.innerHeight);
}
