// Components whose code is a chunk of its own, loaded when first shown and warmed ahead of that.
//
// `lazyComponent(load)` gives a component that renders the loaded one directly once its chunk has
// been evaluated (so a warmed page or dialog opens in the same frame, with its state kept across
// renders) and suspends until then; `contained` adds its own Suspense boundary with no fallback,
// for dialogs, so that loading one never hides the page around it. Every lazy component joins one
// warming queue: once `warmWhenIdle` has been called (after the first content), the queue's chunks
// are loaded one per idle period, including the lazy components that those chunks declare in turn.
// A chunk that fails to load is forgotten, so the next show or warm asks for it again.

import { lazy, Suspense, type ComponentType, type ReactNode } from "react";

type Loader<P> = () => Promise<ComponentType<P>>;

export interface LazyComponent<P> {
    (props: P): ReactNode;
    /** Loads the chunk; resolves when the component is ready to render at once. */
    warm(): Promise<void>;
}

const queue: (() => Promise<void>)[] = [];
let warming = false;
let scheduled = false;

interface IdleWindow {
    requestIdleCallback?: (callback: () => void, options?: { timeout: number }) => number;
}

/** The longest an idle period may be waited for before the next chunk is loaded anyway. */
const IDLE_TIMEOUT_MS = 1000;

function whenIdle(work: () => void): void {
    const idle = (globalThis as IdleWindow).requestIdleCallback;
    if (idle) {
        idle(work, { timeout: IDLE_TIMEOUT_MS });
    } else {
        setTimeout(work, 50);
    }
}

function scheduleNext(): void {
    if (!warming || scheduled || queue.length === 0) return;
    scheduled = true;
    whenIdle(() => {
        scheduled = false;
        const next = queue.shift();
        if (!next) return;
        next().finally(scheduleNext);
    });
}

/** Starts warming every lazy component declared so far and every one declared from now on. */
export function warmWhenIdle(): void {
    warming = true;
    scheduleNext();
}

/** Loads every queued chunk now, and those they declare, until none is left (for tests). */
export async function warmAll(): Promise<void> {
    while (queue.length > 0) {
        await Promise.all(queue.splice(0).map((warm) => warm()));
    }
}

export function lazyComponent<P extends object>(
    load: Loader<P>,
    options: { contained?: boolean } = {},
): LazyComponent<P> {
    let loaded: ComponentType<P> | null = null;
    let pending: Promise<void> | null = null;
    const warm = (): Promise<void> => {
        pending ??= load().then(
            (component) => {
                loaded = component;
            },
            (failure: unknown) => {
                pending = null;
                throw failure;
            },
        );
        return pending;
    };
    const Suspending = lazy(async () => {
        await warm();
        return { default: loaded as ComponentType<P> };
    });
    function Inner(props: P): ReactNode {
        const Loaded = loaded;
        return Loaded ? <Loaded {...props} /> : <Suspending {...props} />;
    }
    // The boundary stays in place once loaded, so the component keeps its state.
    const Component = options.contained
        ? (props: P) => (
              <Suspense fallback={null}>
                  <Inner {...props} />
              </Suspense>
          )
        : Inner;
    queue.push(() => warm().catch(() => undefined));
    scheduleNext();
    return Object.assign(Component, { warm });
}
