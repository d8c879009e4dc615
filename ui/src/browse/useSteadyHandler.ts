// A handler whose identity never changes but which always runs the latest function given, so
// memoised cards keep their props while the page's state (extras, the open menu's data, a drag)
// changes around them. Call the returned function from events only, never while rendering.

import { useCallback, useLayoutEffect, useRef } from "react";

export function useSteadyHandler<A extends unknown[], R>(handler: (...args: A) => R): (...args: A) => R {
    const latest = useRef(handler);
    useLayoutEffect(() => {
        latest.current = handler;
    });
    return useCallback((...args: A) => latest.current(...args), []);
}
