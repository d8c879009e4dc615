// The real page in chromium, served by `tovrin-devtool serve` from the real back end: the page's
// bundle runs under the served policy, a command makes the round trip through
// `window.__TOVRIN_SHELL__`, failures reject with the bridge's plain values (never an `Error`),
// and events, file drops and scripted dialogs reach the page.
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import type { TovrinShell } from "../../src/shell/desktopShell";
import { collectPolicyViolations, skipsForMissingPrerequisite, startServe, waitForLiveFrame, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the page");

type Settled =
    | { resolved: true; value: unknown }
    | { resolved: false; isError: boolean; value: unknown };

/**
 * Calls `method` of the page's shell object ("invoke", or "dialogs.open" for a dialog) with
 * `args`, and tells how its promise settled. The call is passed by name: the page's policy allows
 * no code built from text.
 */
function settle(page: Page, method: string, ...args: unknown[]): Promise<Settled> {
    return page.evaluate(
        async ({ method, args }) => {
            const shell = window.__TOVRIN_SHELL__!;
            const [group, name] = method.includes(".") ? method.split(".") : [null, method];
            const owner = (group ? shell[group as keyof TovrinShell] : shell) as unknown as Record<
                string,
                (...values: unknown[]) => Promise<unknown>
            >;
            try {
                return { resolved: true, value: await owner[name!]!(...args) } as const;
            } catch (failure) {
                const isError = failure instanceof Error;
                return { resolved: false, isError, value: failure } as const;
            }
        },
        { method, args },
    );
}

describe.skipIf(skipped)("the page against tovrin-devtool serve", () => {
    let served: Served | null = null;

    afterEach(async () => {
        await served?.stop();
        served = null;
    });

    async function openPage(options: Parameters<typeof startServe>[0] = {}) {
        served = await startServe(options);
        const page = await served.browser.newPage();
        const policyViolations = collectPolicyViolations(page);
        await page.goto(served.url);
        await page.waitForFunction(() => window.__TOVRIN_SHELL__ !== undefined);
        return { page, served, policyViolations };
    }

    it("runs the page and makes a command round trip", async () => {
        const { page, policyViolations } = await openPage();

        // The bundle itself ran: the front end took over the frame drawn into its root.
        await waitForLiveFrame(page);
        expect(policyViolations).toEqual([]);

        const environment = await settle(page, "invoke", "get_environment", {});
        expect(environment).toMatchObject({ resolved: true, value: { os: "linux" } });

        const unknown = await settle(page, "invoke", "no_such_command", {});
        expect(unknown).toEqual({
            resolved: false,
            isError: false,
            value: "Command no_such_command not found",
        });

        // A command that fails with its own error: a folder without the game in it.
        const failed = await settle(page, "invoke", "set_game_directory", { path: "/" });
        expect(failed).toMatchObject({ resolved: false, isError: false });
        const error = failed.value;
        expect(Object.keys(error as object)).toEqual(["message"]);
        expect((error as { message: unknown }).message).toEqual(expect.any(String));
    });

    it("delivers events and file drops, and answers dialogs from the script", async () => {
        const { page, served } = await openPage({ dialogs: [true, "/chosen/pack.zip"] });

        await page.evaluate(async () => {
            const shell = window.__TOVRIN_SHELL__!;
            const seen: unknown[] = [];
            (window as unknown as { seen: unknown[] }).seen = seen;
            await shell.listen("e2e-ping", (event) => seen.push(event));
            await shell.onDragDrop((drop) => seen.push(drop));
            await shell.emit("e2e-ping", { n: 1 });
        });
        const dropped = await fetch(`${served.origin}/__test/drop`, {
            method: "POST",
            headers: { "X-Tovrin-Token": served.token, "Content-Type": "application/json" },
            body: JSON.stringify({ paths: ["/downloads/a mod.zip"] }),
        });
        expect(dropped.status).toBe(204);
        const seen = () => (window as unknown as { seen: unknown[] }).seen;
        await page.waitForFunction(
            () => (window as unknown as { seen: unknown[] }).seen.length >= 2,
        );
        expect(await page.evaluate(seen)).toEqual([
            { event: "e2e-ping", payload: { n: 1 } },
            { kind: "drop", paths: ["/downloads/a mod.zip"], position: null },
        ]);

        const asked = await settle(page, "dialogs.ask", "Delete?", {});
        expect(asked).toEqual({ resolved: true, value: true });
        const opened = await settle(page, "dialogs.open", { title: "Pick" });
        expect(opened).toEqual({ resolved: true, value: "/chosen/pack.zip" });
        const unanswered = await settle(page, "dialogs.save", {});
        expect(unanswered).toMatchObject({ resolved: false, isError: false });
        expect(unanswered.value).toEqual({ message: expect.any(String) });
    });
});
