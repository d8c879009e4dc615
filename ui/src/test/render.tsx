// Mounts a React tree into the test document and removes it again after each test.

import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach } from "vitest";

const mounted: { root: Root; container: HTMLElement }[] = [];

afterEach(() => {
    for (const { root, container } of mounted.splice(0)) {
        act(() => root.unmount());
        container.remove();
    }
    document.body.innerHTML = "";
});

export function render(tree: ReactNode): HTMLElement {
    const container = document.createElement("div");
    document.body.append(container);
    const root = createRoot(container);
    act(() => root.render(tree));
    mounted.push({ root, container });
    return container;
}

export function rerender(container: HTMLElement, tree: ReactNode): void {
    const entry = mounted.find((candidate) => candidate.container === container);
    if (entry) {
        act(() => entry.root.render(tree));
    }
}

export function fire(target: EventTarget, event: Event): void {
    act(() => {
        target.dispatchEvent(event);
    });
}

/** Lets pending promises (an awaited menu item, a clipboard read) settle inside act(). */
export async function settle(): Promise<void> {
    await act(async () => {
        await Promise.resolve();
        await Promise.resolve();
    });
}

/** Lets queued work run, timers of zero delay included (the query library batches with those). */
export async function flush(): Promise<void> {
    await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 0));
    });
}

/** Flushes until `condition` holds; fails after a bounded number of rounds. */
export async function flushUntil(condition: () => boolean, rounds = 50): Promise<void> {
    for (let round = 0; round < rounds; round += 1) {
        if (condition()) {
            return;
        }
        await flush();
    }
    if (!condition()) {
        throw new Error("The condition never held.");
    }
}
