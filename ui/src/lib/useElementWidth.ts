// The inner width (clientWidth) of an element, followed with a ResizeObserver; null until the
// element is laid out, and while it measures 0 (its page is hidden), so a hidden page keeps what
// it last measured instead of fitting itself to nothing. Page thread only.

import { useEffect, useState } from "react";

export function useElementWidth(element: HTMLElement | null): number | null {
    const [width, setWidth] = useState<number | null>(null);
    useEffect(() => {
        if (!element || typeof ResizeObserver === "undefined") {
            return;
        }
        const measure = () => {
            if (element.clientWidth > 0) setWidth(element.clientWidth);
        };
        // The observer reports the first size itself, after the next layout and before the
        // paint: reading it now would force a layout in the middle of a render's commit.
        const observer = new ResizeObserver(measure);
        observer.observe(element);
        return () => observer.disconnect();
    }, [element]);
    return width;
}
