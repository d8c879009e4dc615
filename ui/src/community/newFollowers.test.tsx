import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CloudSlots } from "../bindings";
import { ToastView } from "../controls/ToastView";
import { toast } from "../lib/toast";
import { render, rerender } from "../test/render";
import { NEW_FOLLOWERS_MS, NEW_FOLLOWERS_TOAST_ID, useNewFollowersNotice } from "./newFollowers";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
        vi.runAllTimers();
    });
    vi.useRealTimers();
});

const slots = (newSubscribers: [string, number][]): CloudSlots => ({
    playerName: "P",
    slots: [
        { info: { slot: "slot1", registryId: "r1", name: "Alpha", version: null, revision: 1, updatedMs: null, modCount: 1 }, subscribers: 3, localId: null },
        { info: { slot: "slot2", registryId: "r2", name: "Beta", version: null, revision: 1, updatedMs: null, modCount: 1 }, subscribers: 1, localId: null },
        null,
        null,
        null,
    ],
    newSubscribers,
    localChanges: false,
});

function Notice({ data, acknowledge }: { data: CloudSlots | undefined; acknowledge: (ids: string[]) => void }) {
    useNewFollowersNotice(data, acknowledge);
    return null;
}

const shown = () => toast.getSnapshot().find((entry) => entry.id === NEW_FOLLOWERS_TOAST_ID && !entry.leaving);

describe("the new-followers toast", () => {
    const twoLists: [string, number][] = [["r1", 2], ["r2", 1]];

    it.each([
        ["closed", () => toast.dismiss(NEW_FOLLOWERS_TOAST_ID)],
        ["timed out", () => vi.advanceTimersByTime(NEW_FOLLOWERS_MS + 10)],
        ["pushed out", () => [1, 2, 3, 4, 5].forEach((n) => toast.info(`other ${n}`))],
    ])("acknowledges both lists once when %s", (_, goAway) => {
        const acknowledge = vi.fn();
        render(
            <>
                <Notice data={slots(twoLists)} acknowledge={acknowledge} />
                <ToastView />
            </>,
        );
        expect(shown()).toMatchObject({ title: "New followers", message: "Alpha (+2), Beta (+1)", timeout: NEW_FOLLOWERS_MS });
        act(() => goAway());
        expect(acknowledge).toHaveBeenCalledOnce();
        expect(acknowledge).toHaveBeenCalledWith(["r1", "r2"]);
    });

    it("updates in place without an acknowledgement, and shows a repeated reply only once", () => {
        const acknowledge = vi.fn();
        const view = render(<Notice data={slots([["r1", 1]])} acknowledge={acknowledge} />);
        const serial = shown()!.serial;
        rerender(view, <Notice data={slots([["r1", 1]])} acknowledge={acknowledge} />);
        expect(shown()!.version).toBe(0);
        rerender(view, <Notice data={slots(twoLists)} acknowledge={acknowledge} />);
        expect(shown()).toMatchObject({ serial, message: "Alpha (+2), Beta (+1)" });
        expect(acknowledge).not.toHaveBeenCalled();
        act(() => toast.dismiss(NEW_FOLLOWERS_TOAST_ID));
        expect(acknowledge).toHaveBeenCalledWith(["r1", "r2"]);
    });

    it("shows nothing without new followers", () => {
        render(<Notice data={slots([])} acknowledge={vi.fn()} />);
        expect(shown()).toBeUndefined();
    });
});
