// The drawing of one open menu: groups of items with separators, placed at its point so that it
// stays inside the window, with keyboard movement between the enabled items. Check items with
// keepOpen flip their mark here, in the open menu.

import { Fragment, useLayoutEffect, useRef, useState, type KeyboardEvent, type Ref } from "react";
import {
    firstEnabledIndex,
    lastEnabledIndex,
    nextEnabledIndex,
    type MenuItem,
} from "../lib/menuModel";
import { placeMenu, type Point } from "../lib/menuPlacement";
import type { MenuRequest } from "../lib/menuRequest";
import { Icon } from "./Icon";

export interface MenuPopupProps {
    ref: Ref<HTMLDivElement>;
    request: MenuRequest;
    onChoose: (item: MenuItem) => void;
    /** Tab or Escape: close and give focus back to the trigger. */
    onLeave: () => void;
}

export function MenuPopup({ ref, request, onChoose, onLeave }: MenuPopupProps) {
    const element = useRef<HTMLDivElement | null>(null);
    const buttons = useRef<(HTMLButtonElement | null)[]>([]);
    const [position, setPosition] = useState<Point | null>(null);
    const [checks, setChecks] = useState<ReadonlyMap<MenuItem, boolean>>(new Map());
    const items = request.groups.flat();

    const setRefs = (node: HTMLDivElement | null) => {
        element.current = node;
        if (typeof ref === "function") {
            ref(node);
        } else if (ref) {
            ref.current = node;
        }
    };

    useLayoutEffect(() => {
        const node = element.current;
        if (!node) {
            return;
        }
        const box = node.getBoundingClientRect();
        setPosition(
            placeMenu(
                request.point,
                { width: box.width, height: box.height },
                { width: window.innerWidth, height: window.innerHeight },
            ),
        );
    }, [request]);

    // Once placed (and visible), the first enabled item takes focus.
    useLayoutEffect(() => {
        if (position) {
            const first = firstEnabledIndex(request.groups.flat());
            if (first >= 0) {
                buttons.current[first]?.focus();
            }
        }
    }, [position, request]);

    const focusIndex = (index: number) => {
        if (index >= 0) {
            buttons.current[index]?.focus();
        }
    };

    const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
        const current = buttons.current.findIndex((button) => button === document.activeElement);
        switch (event.key) {
            case "ArrowDown":
                focusIndex(nextEnabledIndex(items, current, 1));
                break;
            case "ArrowUp":
                focusIndex(nextEnabledIndex(items, current, -1));
                break;
            case "Home":
                focusIndex(firstEnabledIndex(items));
                break;
            case "End":
                focusIndex(lastEnabledIndex(items));
                break;
            case "Tab":
            case "Escape":
                onLeave();
                break;
            default:
                return;
        }
        event.preventDefault();
        event.stopPropagation();
    };

    const choose = (item: MenuItem) => {
        if (item.disabled) {
            return;
        }
        if (item.keepOpen && item.checked !== undefined) {
            setChecks((previous) => {
                const next = new Map(previous);
                next.set(item, !(previous.get(item) ?? item.checked));
                return next;
            });
        }
        onChoose(item);
    };

    let flatIndex = 0;
    return (
        <div
            ref={setRefs}
            className="action-menu"
            role="menu"
            aria-label={request.label}
            style={{
                left: position?.x ?? request.point.x,
                top: position?.y ?? request.point.y,
                visibility: position ? "visible" : "hidden",
            }}
            onKeyDown={onKeyDown}
            onContextMenu={(event) => event.preventDefault()}
        >
            {request.groups.map((group, groupIndex) => (
                <Fragment key={groupIndex}>
                    {groupIndex > 0 ? <div className="action-menu__separator" role="separator" /> : null}
                    {group.map((item) => {
                        const index = flatIndex++;
                        const checked =
                            item.checked === undefined ? undefined : (checks.get(item) ?? item.checked);
                        const className = `action-menu__item${item.danger ? " action-menu__item--danger" : ""}`;
                        return (
                            <button
                                key={index}
                                ref={(node) => {
                                    buttons.current[index] = node;
                                }}
                                type="button"
                                className={className}
                                role={checked === undefined ? "menuitem" : "menuitemcheckbox"}
                                aria-checked={checked}
                                disabled={item.disabled}
                                tabIndex={-1}
                                onClick={() => choose(item)}
                            >
                                <span className="action-menu__check">
                                    {checked ? <Icon name="check" size={16} /> : null}
                                </span>
                                <span className="action-menu__label">{item.label}</span>
                            </button>
                        );
                    })}
                </Fragment>
            ))}
        </div>
    );
}
