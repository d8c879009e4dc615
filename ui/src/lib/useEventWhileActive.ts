// A page's subscription to a back-end event, standing only while the page is shown: a hidden
// page's effects stop, so it reacts to nothing until it is shown again.

import { useEffect, useRef } from "react";
import type { EventHandle } from "../bindings";
import { listenFor } from "./listenFor";

export function useEventWhileActive<T>(event: EventHandle<T>, handler: (payload: T) => void): void {
    const latest = useRef(handler);
    latest.current = handler;
    useEffect(() => listenFor(event, (payload) => latest.current(payload)), [event]);
}
