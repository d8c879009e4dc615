// Where focus goes back to when an own menu closes: the element that opened it if it can hold
// focus, else its first enabled button, else its first element that can hold focus.

const FOCUSABLE = "button, input, select, textarea, a[href], [tabindex]";

function canHoldFocus(element: Element): element is HTMLElement {
    return element instanceof HTMLElement && element.matches(FOCUSABLE);
}

export function focusReturnTarget(trigger: Element | null): HTMLElement | null {
    if (!trigger) {
        return null;
    }
    if (canHoldFocus(trigger)) {
        return trigger;
    }
    const button = trigger.querySelector<HTMLElement>("button:not(:disabled)");
    if (button) {
        return button;
    }
    return trigger.querySelector<HTMLElement>(FOCUSABLE);
}
