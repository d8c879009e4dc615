// The window's keyboard rules that several pages share: what counts as typing into a field, the
// menu keys, select-all, and when the Delete key is a page's delete shortcut.

/** Marks the config editor (and anything inside it) as a place where keys are typing. */
export const CONFIG_EDITOR_ATTRIBUTE = "data-config-editor";

/** The parts of a keyboard event the rules read. */
export interface KeyPress {
    key: string;
    repeat: boolean;
    defaultPrevented: boolean;
    ctrlKey: boolean;
    metaKey: boolean;
    altKey: boolean;
    shiftKey: boolean;
    target: EventTarget | null;
}

/** An input, text area, choice list, editable element or the config editor. */
export function isTypingTarget(target: EventTarget | null): boolean {
    if (!(target instanceof Element)) {
        return false;
    }
    if (target.closest(`[${CONFIG_EDITOR_ATTRIBUTE}]`)) {
        return true;
    }
    const tag = target.tagName;
    if (tag === "INPUT" || tag === "TEXTAREA" || tag === "SELECT") {
        return true;
    }
    return target instanceof HTMLElement && target.isContentEditable;
}

/** The ContextMenu key, or Shift+F10. */
export function isMenuKey(press: Pick<KeyPress, "key" | "shiftKey">): boolean {
    return press.key === "ContextMenu" || (press.shiftKey && press.key === "F10");
}

/** Ctrl+A, or Cmd+A. */
export function isSelectAllKey(press: Pick<KeyPress, "key" | "ctrlKey" | "metaKey" | "altKey">): boolean {
    return (press.ctrlKey || press.metaKey) && !press.altKey && press.key.toLowerCase() === "a";
}

export interface OverlayFacts {
    modalOpen: boolean;
    menuOpen: boolean;
}

/**
 * Delete is a page's delete shortcut only when it is a fresh, unhandled press without modifiers,
 * not typed into a field, while no modal dialog and no menu is open.
 */
export function isDeleteShortcut(press: KeyPress, overlays: OverlayFacts): boolean {
    return (
        press.key === "Delete" &&
        !press.repeat &&
        !press.defaultPrevented &&
        !press.ctrlKey &&
        !press.metaKey &&
        !press.altKey &&
        !press.shiftKey &&
        !isTypingTarget(press.target) &&
        !overlays.modalOpen &&
        !overlays.menuOpen
    );
}
