// Scroll memory of one scroll container: puts the container back where it was when its page is
// shown again, then stores every scroll in page memory.
//
// A long list may still be growing when the page becomes active, so the position is set again after
// every render and on every animation frame until it holds, until 2000 ms have passed, or until the
// player scrolls, points or types in the container.

import { useEffect, useRef, type RefObject } from "react";
import { readPageMemory, writePageMemory } from "./pageMemory";
import { isScrollRestoreFinished, needsScrollRestore } from "./scrollRestore";

const INPUT_EVENTS_THAT_END_RESTORING = ["wheel", "pointerdown", "keydown"] as const;

export function useScrollMemory(
    name: string,
    container: RefObject<HTMLElement | null>,
    active: boolean,
): void {
    const target = useRef<number | null>(null);
    const restoring = useRef(false);
    const activeSince = useRef(0);

    if (target.current === null) {
        target.current = readPageMemory<number>(name, 0);
    }

    const applyOnce = (): void => {
        const element = container.current;
        if (!element || !restoring.current || target.current === null) {
            return;
        }
        if (Math.abs(element.scrollTop - target.current) > 0) {
            element.scrollTop = target.current;
        }
        if (
            isScrollRestoreFinished(
                target.current,
                element.scrollTop,
                performance.now() - activeSince.current,
            )
        ) {
            restoring.current = false;
        }
    };

    // After every render of the page while active.
    useEffect(() => {
        if (active) {
            applyOnce();
        }
    });

    useEffect(() => {
        const element = container.current;
        if (!active || !element) {
            return;
        }
        // Each time the page becomes active the last known position is put back again.
        activeSince.current = performance.now();
        restoring.current = needsScrollRestore(target.current);
        applyOnce();
        let frame = 0;
        const onFrame = () => {
            applyOnce();
            frame = restoring.current ? requestAnimationFrame(onFrame) : 0;
        };
        if (restoring.current) {
            frame = requestAnimationFrame(onFrame);
        }
        const stopRestoring = () => {
            restoring.current = false;
        };
        const onScroll = () => {
            if (!restoring.current) {
                target.current = element.scrollTop;
                writePageMemory(name, element.scrollTop);
            }
        };
        for (const type of INPUT_EVENTS_THAT_END_RESTORING) {
            element.addEventListener(type, stopRestoring, { passive: true });
        }
        element.addEventListener("scroll", onScroll, { passive: true });
        return () => {
            if (frame !== 0) {
                cancelAnimationFrame(frame);
            }
            for (const type of INPUT_EVENTS_THAT_END_RESTORING) {
                element.removeEventListener(type, stopRestoring);
            }
            element.removeEventListener("scroll", onScroll);
        };
        // applyOnce reads only refs.
    }, [active, name, container]);
}
