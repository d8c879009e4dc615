// The window's modal dialog: a backdrop over everything and a box labelled by its title. Escape
// asks to close (only the topmost dialog, and never while busy); a click on the backdrop does
// nothing. While it is open everything behind it is inert (no clicks, no focus, not read out)
// and Tab and Shift+Tab go round the box's own controls; focus moves into the box when it opens
// and back to where it was when it closes (or to the element `returnFocus` names then). What is
// marked `data-stays-live` (the toasts' live region) is left alone. A dialog that draws its own
// heading (the mod window) gives a `label` instead of a title, and may close on a press on the
// backdrop itself.

import { useEffect, useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { isTopModal, pushModal } from "../lib/overlayState";
import "./dialogs.css";

export interface ModalDialogProps {
    /** The heading drawn at the top, which labels the dialog; or none, with a `label`. */
    title?: ReactNode;
    /** The dialog's accessible name when it draws no title (its content has its own heading). */
    label?: string;
    busy?: boolean;
    /** Asked for by Escape (and by the dialog's own buttons). */
    onClose: () => void;
    /** A press of the mouse on the backdrop itself; by default such a press does nothing. */
    onBackdropPress?: () => void;
    /** Focus the box itself at first, instead of its first control. */
    focusBox?: boolean;
    /** Where focus goes when the dialog closes, found then; by default where it was before. */
    returnFocus?: () => HTMLElement | null;
    className?: string;
    children: ReactNode;
}

// A disclosure's `summary` takes focus like a button (the mod window's "Changes in …").
const FOCUSABLE =
    "button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), a[href], summary, [tabindex]:not([tabindex='-1'])";

/** The box's controls that Tab stops at, in document order. */
function tabStops(box: HTMLElement): HTMLElement[] {
    return [...box.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
        (element) => element.tabIndex >= 0 && !element.closest("[hidden], [inert]"),
    );
}

/** Tab from the last control goes to the first, Shift+Tab from the first to the last. */
function keepTabInside(box: HTMLElement, event: KeyboardEvent) {
    const active = document.activeElement;
    const inside = active instanceof Node && box.contains(active);
    // Focus in something opened over the dialog (its own menu) is that one's to move.
    if (!inside && active && active !== document.body) return;
    const stops = tabStops(box);
    if (stops.length === 0) {
        event.preventDefault();
        box.focus();
        return;
    }
    const first = stops[0]!;
    const last = stops[stops.length - 1]!;
    const wraps = event.shiftKey ? !inside || active === first || active === box : !inside || active === last;
    if (wraps) {
        event.preventDefault();
        (event.shiftKey ? last : first).focus();
    }
}

/**
 * Makes every other child of the document's body inert (the frame, an earlier dialog) except what
 * is marked `data-stays-live`; gives back what it changed.
 */
function makeInertBehind(own: HTMLElement | null): () => void {
    const changed: HTMLElement[] = [];
    for (const element of document.body.children) {
        if (element === own || !(element instanceof HTMLElement)) continue;
        if (element.hasAttribute("data-stays-live") || element.inert) continue;
        element.inert = true;
        changed.push(element);
    }
    return () => {
        for (const element of changed) element.inert = false;
    };
}

export function ModalDialog(props: ModalDialogProps) {
    const { title, label, busy = false, onClose, onBackdropPress, focusBox = false, className, children } = props;
    const titleId = useId();
    const box = useRef<HTMLDivElement | null>(null);
    const backdrop = useRef<HTMLDivElement | null>(null);
    const closeRequest = useRef(onClose);
    closeRequest.current = onClose;
    const focusTarget = useRef(props.returnFocus);
    focusTarget.current = props.returnFocus;
    const isBusy = useRef(busy);
    isBusy.current = busy;

    useEffect(() => {
        const modal = pushModal();
        const previouslyFocused = document.activeElement as HTMLElement | null;
        const restoreBehind = makeInertBehind(backdrop.current);
        // A control marked `data-autofocus` (the field the dialog is for) goes before the first one.
        const first = focusBox
            ? null
            : (box.current?.querySelector<HTMLElement>("[data-autofocus]") ??
              box.current?.querySelector<HTMLElement>(FOCUSABLE));
        (first ?? box.current)?.focus();

        const onKeyDown = (event: KeyboardEvent) => {
            if (event.defaultPrevented || !isTopModal(modal.token)) {
                return;
            }
            if (event.key === "Tab" && box.current) {
                keepTabInside(box.current, event);
                return;
            }
            if (event.key !== "Escape") {
                return;
            }
            event.preventDefault();
            if (!isBusy.current) {
                closeRequest.current();
            }
        };
        window.addEventListener("keydown", onKeyDown);
        return () => {
            window.removeEventListener("keydown", onKeyDown);
            modal.release();
            restoreBehind();
            const back = focusTarget.current?.() ?? previouslyFocused;
            if (back?.isConnected) {
                back.focus();
            }
        };
        // The first focus is chosen once, when the dialog opens.
    }, []);

    return createPortal(
        <div
            ref={backdrop}
            className="modal-backdrop"
            onMouseDown={(event) => {
                if (event.target !== event.currentTarget || !onBackdropPress) return;
                // The press would move focus off the element focus went back to on closing.
                event.preventDefault();
                onBackdropPress();
            }}
        >
            <div
                ref={box}
                className={className ? `modal-dialog ${className}` : "modal-dialog"}
                role="dialog"
                aria-modal="true"
                aria-labelledby={label === undefined ? titleId : undefined}
                aria-label={label}
                aria-busy={busy || undefined}
                tabIndex={-1}
            >
                {label === undefined ? (
                    <h2 id={titleId} className="modal-dialog__title">
                        {title}
                    </h2>
                ) : null}
                {children}
            </div>
        </div>,
        document.body,
    );
}

/** The row of buttons at the bottom of a dialog. */
export function DialogActions({ children }: { children: ReactNode }) {
    return <div className="modal-dialog__actions">{children}</div>;
}
