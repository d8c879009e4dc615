// Pointer drag and drop inside the page (the web view's own drag is not used). A press with the
// primary button becomes a drag once the pointer has moved 6 pixels; from then on a ghost with the
// given label follows the pointer, every move is reported, and releasing drops. Cancellation by the
// system, Escape (swallowed) or the window losing focus ends the drag without a drop. A press that
// never became a drag reports nothing, and the click after a finished drag can be told apart.

import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { Point } from "../lib/menuPlacement";
import { ghostPosition, hasDragStarted } from "../lib/pointerDragMath";
import "./drag.css";

export interface PointerDragCallbacks<P> {
    onMove?: (point: Point, payload: P) => void;
    onDrop?: (point: Point, payload: P) => void;
    onEnd?: () => void;
}

export interface PointerDragHandle<P> {
    begin: (event: { button: number; clientX: number; clientY: number; pointerId: number }, payload: P, ghostLabel: ReactNode) => void;
    /** True during the click that follows a finished drag, so that click can be ignored. */
    endedDrag: () => boolean;
    /** The payload being dragged, or null. */
    payload: P | null;
    /** The ghost to draw (already placed in a portal), or null. */
    ghost: ReactNode;
}

interface ActiveDrag<P> {
    pointerId: number;
    pressedAt: Point;
    last: Point;
    payload: P;
    label: ReactNode;
    dragging: boolean;
}

const DRAGGING_CLASS = "is-pointer-dragging";

export function usePointerDrag<P>(callbacks: PointerDragCallbacks<P>): PointerDragHandle<P> {
    const handlers = useRef(callbacks);
    handlers.current = callbacks;
    const active = useRef<ActiveDrag<P> | null>(null);
    const detach = useRef<(() => void) | null>(null);
    const justEnded = useRef(false);
    const [shown, setShown] = useState<{ payload: P; label: ReactNode; at: Point } | null>(null);

    const finish = useCallback((dropped: boolean) => {
        const drag = active.current;
        active.current = null;
        detach.current?.();
        detach.current = null;
        if (!drag?.dragging) {
            return;
        }
        document.body.classList.remove(DRAGGING_CLASS);
        setShown(null);
        if (dropped) {
            handlers.current.onDrop?.(drag.last, drag.payload);
        }
        handlers.current.onEnd?.();
        if (dropped) {
            // The click that the release produces comes right after it, in the same task.
            justEnded.current = true;
            setTimeout(() => {
                justEnded.current = false;
            }, 0);
        }
    }, []);

    const begin = useCallback<PointerDragHandle<P>["begin"]>(
        (event, payload, label) => {
            if (event.button !== 0) {
                return;
            }
            finish(false);
            const point = { x: event.clientX, y: event.clientY };
            active.current = {
                pointerId: event.pointerId,
                pressedAt: point,
                last: point,
                payload,
                label,
                dragging: false,
            };

            const onMove = (move: PointerEvent) => {
                const drag = active.current;
                if (!drag || move.pointerId !== drag.pointerId) {
                    return;
                }
                drag.last = { x: move.clientX, y: move.clientY };
                if (!drag.dragging) {
                    if (!hasDragStarted(drag.pressedAt, drag.last)) {
                        return;
                    }
                    drag.dragging = true;
                    document.body.classList.add(DRAGGING_CLASS);
                    window.getSelection()?.removeAllRanges();
                }
                setShown({ payload: drag.payload, label: drag.label, at: drag.last });
                handlers.current.onMove?.(drag.last, drag.payload);
            };
            const onUp = (up: PointerEvent) => {
                if (active.current && up.pointerId === active.current.pointerId) {
                    finish(true);
                }
            };
            const onCancel = () => finish(false);
            const onKeyDown = (key: KeyboardEvent) => {
                if (key.key === "Escape" && active.current) {
                    if (active.current.dragging) {
                        key.preventDefault();
                        key.stopPropagation();
                    }
                    finish(false);
                }
            };
            window.addEventListener("pointermove", onMove);
            window.addEventListener("pointerup", onUp);
            window.addEventListener("pointercancel", onCancel);
            window.addEventListener("blur", onCancel);
            window.addEventListener("keydown", onKeyDown, true);
            detach.current = () => {
                window.removeEventListener("pointermove", onMove);
                window.removeEventListener("pointerup", onUp);
                window.removeEventListener("pointercancel", onCancel);
                window.removeEventListener("blur", onCancel);
                window.removeEventListener("keydown", onKeyDown, true);
            };
        },
        [finish],
    );

    // A drag never outlives its view.
    useEffect(() => () => finish(false), [finish]);

    const endedDrag = useCallback(() => justEnded.current, []);

    const ghost = shown
        ? createPortal(
              <div
                  className="drag-ghost"
                  style={{ left: ghostPosition(shown.at).x, top: ghostPosition(shown.at).y }}
                  aria-hidden="true"
              >
                  {shown.label}
              </div>,
              document.body,
          )
        : null;

    return { begin, endedDrag, payload: shown?.payload ?? null, ghost };
}
