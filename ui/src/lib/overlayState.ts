// Which overlays are open in the window: the stack of modal dialogs and whether an own menu is
// open. Keyboard shortcuts of the pages stay quiet while either is open, and only the topmost
// dialog answers Escape. Page thread only; the state lives as long as the window.

const modalStack: symbol[] = [];
let menuOpen = false;

/** Registers an open modal dialog; the returned function removes it again. */
export function pushModal(): { token: symbol; release: () => void } {
    const token = Symbol("modal");
    modalStack.push(token);
    return {
        token,
        release: () => {
            const index = modalStack.indexOf(token);
            if (index >= 0) {
                modalStack.splice(index, 1);
            }
        },
    };
}

export function isTopModal(token: symbol): boolean {
    return modalStack[modalStack.length - 1] === token;
}

export function isModalOpen(): boolean {
    return modalStack.length > 0;
}

export function setMenuOpen(open: boolean): void {
    menuOpen = open;
}

export function isMenuOpen(): boolean {
    return menuOpen;
}
