// The scroll positions of an element's scrolling ancestors at one moment. A scroll event reports a
// move some time after it happened (at the next rendering step), so a menu opened just after a
// focus change scrolled its row into view receives that older scroll as an event; comparing with
// the positions at opening tells such a report from a scroll that happened while the menu was open.

type ScrollPosition = readonly [top: number, left: number];

export type ScrollSnapshot = ReadonlyMap<Element, ScrollPosition>;

function positionOf(element: Element): ScrollPosition {
    return [element.scrollTop, element.scrollLeft];
}

/** The positions of `element`'s ancestors (itself included) and of the page's own scroller. */
export function snapshotScrollers(element: Element | null): ScrollSnapshot {
    const positions = new Map<Element, ScrollPosition>();
    for (let at = element; at; at = at.parentElement) {
        positions.set(at, positionOf(at));
    }
    const page = document.scrollingElement;
    if (page) positions.set(page, positionOf(page));
    return positions;
}

/** Whether the scroll event's target has moved since the snapshot, or is not one it holds. */
export function scrolledSince(snapshot: ScrollSnapshot, target: EventTarget | null): boolean {
    const element = target instanceof Document ? target.scrollingElement : target;
    if (!(element instanceof Element)) return true;
    const before = snapshot.get(element);
    if (!before) return true;
    const [top, left] = positionOf(element);
    return top !== before[0] || left !== before[1];
}
