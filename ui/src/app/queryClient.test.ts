import { QueryObserver } from "@tanstack/react-query";
import { afterEach, describe, expect, it } from "vitest";
import { settle } from "../test/render";
import { createAppQueryClient, wireWindowFocus } from "./queryClient";

let unwire: (() => void) | null = null;
afterEach(() => {
    unwire?.();
    unwire = null;
});

function countingObserver(client: ReturnType<typeof createAppQueryClient>, key: string, options = {}) {
    let fetches = 0;
    const observer = new QueryObserver(client, {
        queryKey: [key],
        queryFn: () => ++fetches,
        ...options,
    });
    const stop = observer.subscribe(() => {});
    return { fetches: () => fetches, stop };
}

describe("query client", () => {
    it("fetches once, keeps a failure without retrying, and ignores focus by default", async () => {
        unwire = wireWindowFocus();
        const client = createAppQueryClient();
        client.mount();
        const plain = countingObserver(client, "plain");
        await settle();
        expect(plain.fetches()).toBe(1);
        window.dispatchEvent(new Event("blur"));
        window.dispatchEvent(new Event("focus"));
        await settle();
        expect(plain.fetches()).toBe(1);

        let attempts = 0;
        await client
            .fetchQuery({ queryKey: ["failing"], queryFn: () => Promise.reject(new Error(`no ${++attempts}`)) })
            .catch(() => {});
        expect(attempts).toBe(1);
        plain.stop();
        client.unmount();
    });

    it("refetches a query that asks for it when the window gains focus", async () => {
        unwire = wireWindowFocus();
        const client = createAppQueryClient();
        // As the provider does: a mounted client follows the focus manager.
        client.mount();
        const onFocus = countingObserver(client, "focus", { staleTime: 0, refetchOnWindowFocus: true });
        await settle();
        expect(onFocus.fetches()).toBe(1);
        window.dispatchEvent(new Event("blur"));
        await settle();
        window.dispatchEvent(new Event("focus"));
        await settle();
        expect(onFocus.fetches()).toBe(2);
        onFocus.stop();
        client.unmount();
    });
});
