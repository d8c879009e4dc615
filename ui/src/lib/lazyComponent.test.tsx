import { act, Suspense, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { lazyComponent, warmAll, warmWhenIdle } from "./lazyComponent";

/** A chunk whose load the test finishes (or fails) itself. */
function deferredChunk<P extends object>(component: (props: P) => React.ReactNode) {
    let finish: () => void = () => {};
    let fail: (error: Error) => void = () => {};
    const load = vi.fn(
        () =>
            new Promise<(props: P) => React.ReactNode>((resolve, reject) => {
                finish = () => resolve(component);
                fail = reject;
            }),
    );
    return { load, finish: () => finish(), fail: (error: Error) => fail(error) };
}

function Counter({ label }: { label: string }) {
    const [count, setCount] = useState(0);
    return (
        <button type="button" onClick={() => setCount((n) => n + 1)}>
            {label} {count}
        </button>
    );
}

let container: HTMLElement;
let root: Root;

beforeEach(async () => {
    await warmAll(); // what other modules declared is not this test's business
    container = document.createElement("div");
    document.body.append(container);
    root = createRoot(container);
});

afterEach(() => {
    act(() => root.unmount());
    container.remove();
});

async function flush() {
    await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 0));
    });
}

describe("lazyComponent", () => {
    it("shows nothing in its own boundary while loading, then keeps its state across renders", async () => {
        const chunk = deferredChunk(Counter);
        const Dialog = lazyComponent(chunk.load, { contained: true });
        const render = (label: string) =>
            act(() =>
                root.render(
                    <div>
                        <p>page</p>
                        <Dialog label={label} />
                    </div>,
                ),
            );
        render("first");
        // The page around the dialog stays in place while the dialog's chunk loads.
        expect(container.textContent).toBe("page");
        chunk.finish();
        await flush();
        expect(container.textContent).toBe("pagefirst 0");
        act(() => container.querySelector("button")?.click());
        render("second");
        expect(container.textContent).toBe("pagesecond 1");
        expect(chunk.load).toHaveBeenCalledTimes(1);
    });

    it("draws a warmed component in the first render, without suspending", async () => {
        const chunk = deferredChunk(Counter);
        const Page = lazyComponent(chunk.load);
        const warmed = Page.warm();
        chunk.finish();
        await warmed;
        act(() =>
            root.render(
                <Suspense fallback={<p>loading</p>}>
                    <Page label="page" />
                </Suspense>,
            ),
        );
        expect(container.textContent).toBe("page 0");
    });

    it("asks for a chunk again after a failed load", async () => {
        let attempts = 0;
        const Page = lazyComponent(async () => {
            attempts += 1;
            if (attempts === 1) throw new Error("chunk unavailable");
            return Counter;
        });
        await expect(Page.warm()).rejects.toThrow("chunk unavailable");
        await Page.warm();
        expect(attempts).toBe(2);
    });
});

describe("warmWhenIdle", () => {
    it("loads every queued chunk in idle time, and those their chunks declare", async () => {
        vi.useFakeTimers();
        try {
            const inner = deferredChunk(Counter);
            let Inner: unknown = null;
            const outer = vi.fn(async () => {
                // The outer chunk declares a lazy component of its own when it is evaluated.
                Inner = lazyComponent(inner.load);
                return Counter;
            });
            const Outer = lazyComponent(outer);
            expect(outer).not.toHaveBeenCalled();

            warmWhenIdle();
            await vi.advanceTimersByTimeAsync(200);
            expect(outer).toHaveBeenCalledTimes(1);
            expect(Inner).not.toBeNull();
            await vi.advanceTimersByTimeAsync(200);
            expect(inner.load).toHaveBeenCalledTimes(1);
            inner.finish();
            await vi.advanceTimersByTimeAsync(0);
            // Once warmed, a show does not load again.
            await Outer.warm();
            expect(outer).toHaveBeenCalledTimes(1);
        } finally {
            vi.useRealTimers();
        }
    });
});
