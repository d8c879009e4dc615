// One subscription to a back-end event that can be undone at once, although the subscription
// itself stands only later: undoing it before it stands undoes it as soon as it arrives. A
// refused subscription leaves the page working without the event.

import type { EventHandle } from "../bindings";

export function listenFor<T>(event: EventHandle<T>, handler: (payload: T) => void): () => void {
    let stopped = false;
    let unlisten: (() => void) | null = null;
    Promise.resolve()
        .then(() => event.listen((delivered) => !stopped && handler(delivered.payload)))
        .then(
            (stop) => {
                if (stopped) stop();
                else unlisten = stop;
            },
            () => undefined,
        );
    return () => {
        stopped = true;
        unlisten?.();
        unlisten = null;
    };
}
