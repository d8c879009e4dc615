// The own context menus of the window. `ActionMenuProvider` (mounted once by the shell) draws at
// most one menu at a time; pages open theirs with `useActionMenu().open(event, label, groups)`.
//
// Where no page opened a menu for a right-click, the provider offers the "Text editing" menu in
// text fields and the "Selected text" menu over selected text. The ContextMenu key and Shift+F10
// open the focused element's menu as a right-click at its lower left corner. Choosing an item runs
// it after the menu has closed and focus has gone back to the trigger; a failure becomes an error
// toast. A menu is drawn inside the dialog or the part of the window (page area, sidebar) its
// trigger is in, so assistive technology finds it there. Page thread only.

import {
    createContext,
    useCallback,
    useContext,
    useEffect,
    useMemo,
    useRef,
    useState,
    type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { selectedTextMenu, textEditingMenu } from "../lib/builtInMenus";
import { errorMessage } from "../lib/errorMessage";
import { focusReturnTarget } from "../lib/focusReturn";
import { isMenuKey } from "../lib/keyboard";
import { MENU_EDGE_MARGIN, type Point } from "../lib/menuPlacement";
import { normalizeMenuGroups, type MenuGroupInput, type MenuItem } from "../lib/menuModel";
import type { MenuRequest } from "../lib/menuRequest";
import { setMenuOpen } from "../lib/overlayState";
import { scrolledSince, snapshotScrollers } from "../lib/scrollSnapshot";
import { isTextField } from "../lib/textFields";
import { toast } from "../lib/toast";
import { MenuPopup } from "./MenuPopup";
import "./menus.css";

/** What opening a menu reads of the triggering event (a React or a native mouse event). */
export interface MenuTriggerEvent {
    clientX: number;
    clientY: number;
    currentTarget: EventTarget | null;
    target: EventTarget | null;
    preventDefault(): void;
    nativeEvent?: Event;
}

export interface OpenMenuOptions {
    /** Place the menu under the triggering element instead of at the pointer. */
    below?: boolean;
}

export interface ActionMenuApi {
    open(
        event: MenuTriggerEvent,
        label: string,
        groups: ReadonlyArray<MenuGroupInput>,
        options?: OpenMenuOptions,
    ): void;
    close(): void;
}

export const ACTION_FAILED_MESSAGE = "Could not complete this action.";

const ActionMenuContext = createContext<ActionMenuApi | null>(null);

export function useActionMenu(): ActionMenuApi {
    const api = useContext(ActionMenuContext);
    if (!api) {
        throw new Error("useActionMenu needs an ActionMenuProvider around it.");
    }
    return api;
}

/** Events for which some menu was opened, so the built-in menus leave them alone. */
const handledEvents = new WeakSet<Event>();
let requestSerial = 0;

function triggerElement(event: MenuTriggerEvent): Element | null {
    if (event.currentTarget instanceof Element) {
        return event.currentTarget;
    }
    return event.target instanceof Element ? event.target : null;
}

async function runItem(item: MenuItem): Promise<void> {
    try {
        await item.run();
    } catch (failure) {
        toast.error(errorMessage(failure) || ACTION_FAILED_MESSAGE);
    }
}

export function ActionMenuProvider({ children }: { children: ReactNode }) {
    const [request, setRequest] = useState<MenuRequest | null>(null);
    const currentRequest = useRef<MenuRequest | null>(null);
    const menuElement = useRef<HTMLDivElement | null>(null);

    const show = useCallback((next: MenuRequest | null) => {
        currentRequest.current = next;
        setMenuOpen(next !== null);
        setRequest(next);
    }, []);

    const close = useCallback(
        (returnFocus: boolean) => {
            const closing = currentRequest.current;
            if (!closing) {
                return;
            }
            show(null);
            if (returnFocus) {
                closing.focusReturn?.focus();
            }
        },
        [show],
    );

    const open = useCallback<ActionMenuApi["open"]>((event, label, groups, options = {}) => {
        event.preventDefault();
        handledEvents.add(event.nativeEvent ?? (event as unknown as Event));
        const trigger = triggerElement(event);
        let point: Point = { x: event.clientX, y: event.clientY };
        if (options.below && trigger) {
            const box = trigger.getBoundingClientRect();
            point = { x: box.left, y: box.bottom };
        }
        requestSerial += 1;
        show({
            serial: requestSerial,
            label,
            groups: normalizeMenuGroups(groups),
            point,
            focusReturn: focusReturnTarget(trigger),
            scrollAtOpen: snapshotScrollers(trigger),
        });
    }, [show]);

    const api = useMemo<ActionMenuApi>(() => ({ open, close: () => close(false) }), [open, close]);

    useEffect(() => () => setMenuOpen(false), []);

    useBuiltInMenus(api, menuElement);
    useCloseOnOutsideActivity(request, menuElement, () => close(false));

    const choose = useCallback(
        (item: MenuItem) => {
            if (item.disabled) {
                return;
            }
            if (!item.keepOpen) {
                close(true);
            }
            void runItem(item);
        },
        [close],
    );

    return (
        <ActionMenuContext.Provider value={api}>
            {children}
            {request
                ? createPortal(
                      <MenuPopup
                          key={request.serial}
                          ref={menuElement}
                          request={request}
                          onChoose={choose}
                          onLeave={() => close(true)}
                      />,
                      menuHost(request.focusReturn),
                  )
                : null}
        </ActionMenuContext.Provider>
    );
}

/**
 * Where a menu is drawn: in its trigger's dialog, page area or sidebar, else in the body. Not in
 * the header, whose layout is contained (a fixed menu there would be placed by the header).
 */
function menuHost(trigger: HTMLElement | null): HTMLElement {
    return trigger?.closest<HTMLElement>('[role="dialog"], main, aside') ?? document.body;
}

/** Right-clicks no page handled, and the keyboard's menu keys. */
function useBuiltInMenus(api: ActionMenuApi, menuElement: { current: HTMLElement | null }): void {
    useEffect(() => {
        // While a menu key is down, the web view's own contextmenu event for it is swallowed:
        // the menu opened from the keydown already stands.
        let menuKeyHeld = false;
        let releaseTimer: ReturnType<typeof setTimeout> | undefined;

        const onContextMenuCapture = (event: MouseEvent) => {
            if (menuKeyHeld && event.isTrusted) {
                event.preventDefault();
                event.stopImmediatePropagation();
            }
        };

        const onContextMenu = (event: MouseEvent) => {
            if (handledEvents.has(event)) {
                return;
            }
            const target = event.target instanceof Element ? event.target : null;
            if (menuElement.current && target && menuElement.current.contains(target)) {
                return;
            }
            const trigger = { ...pick(event), currentTarget: target };
            if (isTextField(target) && !target.disabled) {
                const menu = textEditingMenu(target);
                api.open(trigger, menu.label, menu.groups);
                return;
            }
            const selected = window.getSelection()?.toString() ?? "";
            if (selected !== "") {
                const menu = selectedTextMenu(selected);
                api.open(trigger, menu.label, menu.groups);
                return;
            }
            api.close();
        };

        const onKeyDown = (event: KeyboardEvent) => {
            if (!isMenuKey(event) || event.defaultPrevented) {
                return;
            }
            const focused = document.activeElement;
            if (!focused || focused === document.body) {
                return;
            }
            if (menuElement.current?.contains(focused)) {
                return;
            }
            event.preventDefault();
            menuKeyHeld = true;
            clearTimeout(releaseTimer);
            const box = focused.getBoundingClientRect();
            focused.dispatchEvent(
                new MouseEvent("contextmenu", {
                    bubbles: true,
                    cancelable: true,
                    button: 2,
                    clientX: box.left + MENU_EDGE_MARGIN,
                    clientY: box.bottom,
                }),
            );
        };

        // A real right-click starts with a press, which ends any held menu key.
        const onPointerDown = () => {
            menuKeyHeld = false;
        };

        const onKeyUp = (event: KeyboardEvent) => {
            if (menuKeyHeld && (event.key === "ContextMenu" || event.key === "F10")) {
                // The web view may send its contextmenu event right after the key is released.
                releaseTimer = setTimeout(() => {
                    menuKeyHeld = false;
                }, 0);
            }
        };

        window.addEventListener("contextmenu", onContextMenuCapture, true);
        window.addEventListener("contextmenu", onContextMenu);
        window.addEventListener("keydown", onKeyDown);
        window.addEventListener("keyup", onKeyUp);
        window.addEventListener("pointerdown", onPointerDown, true);
        window.addEventListener("blur", onPointerDown);
        return () => {
            clearTimeout(releaseTimer);
            window.removeEventListener("pointerdown", onPointerDown, true);
            window.removeEventListener("blur", onPointerDown);
            window.removeEventListener("contextmenu", onContextMenuCapture, true);
            window.removeEventListener("contextmenu", onContextMenu);
            window.removeEventListener("keydown", onKeyDown);
            window.removeEventListener("keyup", onKeyUp);
        };
    }, [api, menuElement]);
}

function pick(event: MouseEvent): MenuTriggerEvent {
    return {
        clientX: event.clientX,
        clientY: event.clientY,
        currentTarget: event.currentTarget,
        target: event.target,
        preventDefault: () => event.preventDefault(),
        nativeEvent: event,
    };
}

/**
 * Pressing or scrolling outside the menu, resizing the window or leaving it closes the menu. A
 * scroll event for a move that had already happened when the menu opened (a row scrolled into view
 * by the focus change just before) is not a scroll outside the open menu.
 */
function useCloseOnOutsideActivity(
    request: MenuRequest | null,
    menuElement: { current: HTMLElement | null },
    onClose: () => void,
): void {
    const closeRef = useRef(onClose);
    closeRef.current = onClose;

    useEffect(() => {
        if (!request) {
            return;
        }
        const outside = (event: Event) =>
            !(event.target instanceof Node && menuElement.current?.contains(event.target));
        const onOutside = (event: Event) => {
            if (outside(event)) {
                closeRef.current();
            }
        };
        const onScroll = (event: Event) => {
            if (outside(event) && scrolledSince(request.scrollAtOpen, event.target)) {
                closeRef.current();
            }
        };
        const onWindowChange = () => closeRef.current();
        window.addEventListener("pointerdown", onOutside, true);
        window.addEventListener("wheel", onOutside, { capture: true, passive: true });
        window.addEventListener("scroll", onScroll, { capture: true, passive: true });
        window.addEventListener("resize", onWindowChange);
        window.addEventListener("blur", onWindowChange);
        return () => {
            window.removeEventListener("pointerdown", onOutside, true);
            window.removeEventListener("wheel", onOutside, true);
            window.removeEventListener("scroll", onScroll, true);
            window.removeEventListener("resize", onWindowChange);
            window.removeEventListener("blur", onWindowChange);
        };
    }, [request, menuElement]);
}
