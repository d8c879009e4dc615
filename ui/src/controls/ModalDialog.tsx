// The window's modal dialog: a backdrop over everything and a box labelled by its title. Escape
// asks to close (only the topmost dialog, and never while busy); a click on the backdrop does
// nothing. Focus moves into the box when it opens and back to where it was when it closes.

import { useEffect, useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { isTopModal, pushModal } from "../lib/overlayState";
import "./dialogs.css";

export interface ModalDialogProps {
    title: ReactNode;
    busy?: boolean;
    /** Asked for by Escape (and by the dialog's own buttons). */
    onClose: () => void;
    className?: string;
    children: ReactNode;
}

const FOCUSABLE = "button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), a[href], [tabindex]:not([tabindex='-1'])";

export function ModalDialog({ title, busy = false, onClose, className, children }: ModalDialogProps) {
    const titleId = useId();
    const box = useRef<HTMLDivElement | null>(null);
    const closeRequest = useRef(onClose);
    closeRequest.current = onClose;
    const isBusy = useRef(busy);
    isBusy.current = busy;

    useEffect(() => {
        const modal = pushModal();
        const previouslyFocused = document.activeElement as HTMLElement | null;
        const first = box.current?.querySelector<HTMLElement>(FOCUSABLE);
        (first ?? box.current)?.focus();

        const onKeyDown = (event: KeyboardEvent) => {
            if (event.key !== "Escape" || event.defaultPrevented || !isTopModal(modal.token)) {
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
            if (previouslyFocused?.isConnected) {
                previouslyFocused.focus();
            }
        };
    }, []);

    return createPortal(
        <div className="modal-backdrop">
            <div
                ref={box}
                className={className ? `modal-dialog ${className}` : "modal-dialog"}
                role="dialog"
                aria-modal="true"
                aria-labelledby={titleId}
                aria-busy={busy || undefined}
                tabIndex={-1}
            >
                <h2 id={titleId} className="modal-dialog__title">
                    {title}
                </h2>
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
