import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createToastStore, type ToastOptions, type ToastStore } from "./toastStore";

let store: ToastStore;

beforeEach(() => {
    vi.useFakeTimers();
    store = createToastStore();
});

afterEach(() => {
    vi.useRealTimers();
});

const visible = () => store.getSnapshot().filter((entry) => !entry.leaving);
const noop = () => undefined;

describe("showing a toast", () => {
    it.each<[string, "info" | "success" | "warning" | "error", ToastOptions, number | null]>([
        ["info default", "info", {}, 5000],
        ["success default", "success", {}, 4000],
        ["warning default", "warning", {}, 8000],
        ["error default", "error", {}, 10000],
        ["given duration", "info", { duration: 1500 }, 1500],
        ["duration null is sticky", "success", { duration: null }, null],
        ["an action makes it sticky", "info", { action: { label: "Undo", onClick: noop } }, null],
        ["a duration beats the action", "warning", { duration: 3000, action: { label: "Undo", onClick: noop } }, 3000],
    ])("%s", (_name, kind, options, timeout) => {
        const id = store.show(kind, "Message", options);
        expect(store.getSnapshot()).toHaveLength(1);
        expect(store.getSnapshot()[0]).toMatchObject({ id, kind, timeout, version: 0, leaving: false });
    });

    it("makes ids from a counter that starts at 1, and keeps given ids", () => {
        expect(store.info("one")).toBe("toast-1");
        expect(store.info("two", { id: "manager-update" })).toBe("manager-update");
        expect(store.info("three")).toBe("toast-2");
    });

    it("gives error toasts without an action the default error action, keeping their timeout", () => {
        const openLog = { label: "Open log", onClick: vi.fn() };
        store.setDefaultErrorAction(openLog);
        store.error("Broken");
        store.error("Other", { action: { label: "Retry", onClick: noop } });
        store.warning("Careful");
        const [first, second, third] = store.getSnapshot();
        expect(first).toMatchObject({ action: openLog, timeout: 10000 });
        expect(second!.action!.label).toBe("Retry");
        expect(third!.action).toBeUndefined();
    });
});

describe("updating in place", () => {
    it("shows the same error text twice as one toast whose timer starts over", () => {
        const first = store.error("Disk full");
        store.info("in between");
        const second = store.error("Disk full", { title: "Couldn't save" });
        expect(second).toBe(first);
        expect(store.getSnapshot().map((entry) => entry.message)).toEqual(["Disk full", "in between"]);
        expect(store.getSnapshot()[0]).toMatchObject({ version: 1, title: "Couldn't save" });
    });

    it("matches by id when one is given and drops options that are not given again", () => {
        store.info("Tovrin 2.0 is available.", {
            id: "manager-update",
            title: "Update available",
            action: { label: "Update and restart", onClick: noop },
        });
        store.info("Downloading Tovrin 2.0. It restarts when done.", {
            id: "manager-update",
            title: "Updating",
            duration: null,
        });
        expect(store.getSnapshot()).toHaveLength(1);
        expect(store.getSnapshot()[0]).toMatchObject({
            id: "manager-update",
            title: "Updating",
            timeout: null,
            version: 1,
        });
        expect(store.getSnapshot()[0]!.action).toBeUndefined();
    });

    it("does not match a different kind with the same text, nor a leaving toast", () => {
        store.info("Same");
        store.warning("Same");
        expect(store.getSnapshot()).toHaveLength(2);
        store.dismiss("toast-1");
        store.info("Same");
        expect(visible().map((entry) => entry.id)).toEqual(["toast-2", "toast-3"]);
    });
});

describe("the limit of five", () => {
    it("dismisses the oldest toast with a timeout, leaving the sticky ones", () => {
        store.info("sticky 1", { duration: null });
        store.info("timed 1");
        store.info("sticky 2", { duration: null });
        store.info("timed 2");
        store.info("timed 3");
        store.info("sixth");
        expect(visible().map((entry) => entry.message)).toEqual([
            "sticky 1",
            "sticky 2",
            "timed 2",
            "timed 3",
            "sixth",
        ]);
    });

    it("dismisses the oldest of all when every one is sticky", () => {
        for (let index = 1; index <= 6; index += 1) {
            store.info(`sticky ${index}`, { duration: null });
        }
        expect(visible().map((entry) => entry.message)).toEqual([
            "sticky 2",
            "sticky 3",
            "sticky 4",
            "sticky 5",
            "sticky 6",
        ]);
    });

    it("does not count leaving toasts", () => {
        for (let index = 1; index <= 5; index += 1) {
            store.info(`toast ${index}`);
        }
        store.dismiss("toast-1");
        store.info("replacement");
        expect(visible()).toHaveLength(5);
        expect(visible()[0]!.message).toBe("toast 2");
    });
});

describe("dismissing", () => {
    it("marks the toast leaving, runs onDismiss once, and removes it 180 ms later", () => {
        const onDismiss = vi.fn();
        const id = store.success("Saved", { onDismiss });
        store.dismiss(id);
        store.dismiss(id);
        expect(onDismiss).toHaveBeenCalledTimes(1);
        expect(store.getSnapshot()[0]!.leaving).toBe(true);
        vi.advanceTimersByTime(179);
        expect(store.getSnapshot()).toHaveLength(1);
        vi.advanceTimersByTime(1);
        expect(store.getSnapshot()).toHaveLength(0);
    });

    it("removes only the leaving entry when the id is shown again meanwhile", () => {
        store.info("Available", { id: "manager-update" });
        store.dismiss("manager-update");
        store.info("Available again", { id: "manager-update" });
        vi.advanceTimersByTime(180);
        expect(store.getSnapshot().map((entry) => entry.message)).toEqual(["Available again"]);
    });

    it("tells subscribers about every change", () => {
        const listener = vi.fn();
        const stop = store.subscribe(listener);
        store.info("a");
        store.dismiss("toast-1");
        vi.advanceTimersByTime(180);
        expect(listener).toHaveBeenCalledTimes(3);
        stop();
        store.info("b");
        expect(listener).toHaveBeenCalledTimes(3);
    });
});

describe("the action", () => {
    it("runs onClick and then dismisses the toast", () => {
        const onClick = vi.fn();
        const id = store.info("Deleted", { action: { label: "Undo", onClick } });
        store.runAction(id);
        expect(onClick).toHaveBeenCalledTimes(1);
        expect(store.getSnapshot()[0]!.leaving).toBe(true);
    });

    it("keeps the toast that onClick showed under the same id", () => {
        const id = store.info("Tovrin 2.0 is available.", {
            id: "manager-update",
            action: {
                label: "Update and restart",
                onClick: () => {
                    store.info("Downloading Tovrin 2.0. It restarts when done.", {
                        id: "manager-update",
                        title: "Updating",
                        duration: null,
                    });
                },
            },
        });
        store.runAction(id);
        expect(visible()).toHaveLength(1);
        expect(visible()[0]).toMatchObject({ id: "manager-update", title: "Updating" });
    });
});
