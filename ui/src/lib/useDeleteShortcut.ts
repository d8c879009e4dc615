// A page's Delete shortcut. It listens only while the page is active, so the shortcut of a hidden
// page never fires; when it fires it suppresses the key's default action.

import { useEffect, useRef } from "react";
import { isDeleteShortcut } from "./keyboard";
import { isMenuOpen, isModalOpen } from "./overlayState";

export function useDeleteShortcut(active: boolean, onDelete: () => void): void {
    const handler = useRef(onDelete);
    handler.current = onDelete;

    useEffect(() => {
        if (!active) {
            return;
        }
        const onKeyDown = (event: KeyboardEvent) => {
            if (isDeleteShortcut(event, { modalOpen: isModalOpen(), menuOpen: isMenuOpen() })) {
                event.preventDefault();
                handler.current();
            }
        };
        window.addEventListener("keydown", onKeyDown);
        return () => window.removeEventListener("keydown", onKeyDown);
    }, [active]);
}
