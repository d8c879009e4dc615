import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createToastStore, type ToastStore } from "../lib/toastStore";
import { fire, render } from "../test/render";
import { ToastView } from "./ToastView";

let store: ToastStore;

beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date", "performance"] });
    store = createToastStore();
});

afterEach(() => {
    vi.useRealTimers();
});

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const toastElement = () => document.querySelector<HTMLElement>(".toast");
const isLeaving = () => store.getSnapshot()[0]?.leaving ?? true;

describe("ToastView", () => {
    it("never lets a toast under the pointer time out, then finishes the time left", () => {
        render(<ToastView store={store} />);
        act(() => void store.success("Saved"));
        advance(1000);
        fire(toastElement()!, new PointerEvent("pointerover", { bubbles: true }));
        advance(60_000);
        expect(isLeaving()).toBe(false);

        fire(toastElement()!, new PointerEvent("pointerout", { bubbles: true }));
        advance(2999);
        expect(isLeaving()).toBe(false);
        advance(1);
        expect(isLeaving()).toBe(true);
    });

    it("starts the full time again when the toast is updated in place", () => {
        render(<ToastView store={store} />);
        act(() => void store.error("Disk full"));
        advance(9000);
        act(() => void store.error("Disk full"));
        advance(9000);
        expect(isLeaving()).toBe(false);
        advance(1000);
        expect(isLeaving()).toBe(true);
    });

    it("announces every toast through one live region that is there before any toast", () => {
        render(<ToastView store={store} />);
        const regions = () => document.querySelectorAll<HTMLElement>("[aria-live]");
        expect(regions().length).toBe(1);
        const live = regions()[0]!;
        expect(live.getAttribute("role")).toBe("status");
        expect(live.textContent).toBe("");

        act(() => void store.info("Note"));
        expect(live.getAttribute("aria-live")).toBe("polite");
        expect(live.textContent).toBe("Note");

        act(() => void store.error("Broken", { title: "Couldn't launch Vintage Story" }));
        expect(regions()).toEqual(document.querySelectorAll("[aria-live]"));
        expect(regions().length).toBe(1);
        expect(live.isConnected).toBe(true);
        expect(live.getAttribute("aria-live")).toBe("assertive");
        expect(live.textContent?.trim()).toBe("Couldn't launch Vintage Story: Broken");
        const before = live.textContent;
        // The toasts themselves are no live regions; the stack is the labelled region.
        expect(document.querySelector(".toast[role], .toast[aria-live]")).toBeNull();
        expect(document.querySelector("section")?.getAttribute("aria-label")).toBe("Notifications");

        // The same failure again is read again.
        act(() => void store.error("Broken", { title: "Couldn't launch Vintage Story" }));
        expect(live.textContent?.trim()).toBe("Couldn't launch Vintage Story: Broken");
        expect(live.textContent).not.toBe(before);
    });

    it("gives each toast a labelled close button and a frame button for its action", () => {
        render(<ToastView store={store} />);
        const run = vi.fn();
        act(() => void store.error("Broken", { action: { label: "Open log", onClick: run } }));
        const item = document.querySelector<HTMLElement>(".toast")!;
        const action = item.querySelector<HTMLButtonElement>(".toast__action")!;
        expect(action.classList.contains("button")).toBe(true);
        expect(action.textContent).toBe("Open log");
        const close = item.querySelector<HTMLButtonElement>("[aria-label='Close notification']")!;
        expect(close.title).toBe("Close");
        fire(close, new MouseEvent("click", { bubbles: true }));
        expect(store.getSnapshot()[0]!.leaving).toBe(true);
    });
});
