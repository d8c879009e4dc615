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

    it("announces errors assertively and the rest politely, with a labelled close button", () => {
        render(<ToastView store={store} />);
        act(() => {
            store.error("Broken", { title: "Couldn't launch Vintage Story" });
            store.info("Note");
        });
        const [error, info] = [...document.querySelectorAll<HTMLElement>(".toast")];
        expect(document.querySelector("section")?.getAttribute("aria-label")).toBe("Notifications");
        expect(error!.getAttribute("role")).toBe("alert");
        expect(info!.getAttribute("role")).toBe("status");
        const close = info!.querySelector<HTMLButtonElement>("[aria-label='Close notification']")!;
        expect(close.title).toBe("Close");
        fire(close, new MouseEvent("click", { bubbles: true }));
        expect(store.getSnapshot()[1]!.leaving).toBe(true);
    });
});
