import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { UsageMod, UsagePrompt } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { cacheKeys } from "../app/queryCache";
import { toast } from "../lib/toast";
import { testEnvironment } from "../test/environment";
import { commandError, installFakeShell, type CommandAnswer, type FakeShell } from "../test/fakeShell";
import { fire, flushUntil, render } from "../test/render";
import { PlaySessionPrompt } from "./PlaySessionPrompt";
import { PROMPT_TOAST_ID } from "./promptToast";
import { cloudStatus } from "./testCloudStatus";

let client: QueryClient;

afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
});

const usageMod = (modId: string): UsageMod => ({
    key: `${modId}|1.0|1.21.5`,
    modId,
    name: modId.toUpperCase(),
    version: "1.0",
    gameVersion: "1.21.5",
    sessions: 2,
});
const prompt = (ids: string[], due = true): UsagePrompt => ({ due, longSessions: 3, mods: ids.map(usageMod) });

function mount(answers: Record<string, CommandAnswer>, onShowMods = () => {}): FakeShell {
    const shell = installFakeShell({
        get_environment: () => testEnvironment(),
        cloud_status: () => cloudStatus(),
        check_play_sessions: () => prompt(["a", "b"]),
        ...answers,
    });
    client = createAppQueryClient();
    render(
        <QueryClientProvider client={client}>
            <PlaySessionPrompt enabled onShowMods={onShowMods} />
        </QueryClientProvider>,
    );
    return shell;
}

const promptToast = () => toast.getSnapshot().find((entry) => entry.id === PROMPT_TOAST_ID && !entry.leaving);
const dialogButton = (text: string) =>
    [...document.querySelectorAll<HTMLButtonElement>(".play-prompt button")].find((button) => button.textContent === text)!;
const click = (element: Element) => fire(element, new MouseEvent("click", { bubbles: true }));

describe("play-session prompt", () => {
    it("keeps a sticky toast while due, follows the count, and leaves while the dialog is open", async () => {
        mount({});
        await flushUntil(() => promptToast() !== undefined);
        expect(promptToast()).toMatchObject({
            title: "Did your mods work?",
            message: "Let other players know which of your 2 mods work.",
            timeout: null,
        });
        client.setQueryData(cacheKeys.playSessions(), prompt(["a"]));
        await flushUntil(() => promptToast()?.message === "Let other players know which of your 1 mod work.");
        act(() => toast.runAction(PROMPT_TOAST_ID));
        await flushUntil(() => document.querySelector(".play-prompt") !== null);
        expect(promptToast()).toBeUndefined();
        // Closed without an answer while still due: the toast comes back.
        act(() => document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
        await flushUntil(() => promptToast() !== undefined);
        client.setQueryData(cacheKeys.playSessions(), prompt(["a"], false));
        await flushUntil(() => promptToast() === undefined);
    });

    it("never shows with the identity on the previous project", async () => {
        const shell = mount({ cloud_status: () => cloudStatus({ legacyIdentity: true }) });
        await flushUntil(() => shell.calls("cloud_status").length > 0);
        await act(async () => undefined);
        expect(shell.calls("check_play_sessions")).toHaveLength(0);
        expect(promptToast()).toBeUndefined();
    });

    it("reports the ticked mods one after another, skipping a failure, then answers for all", async () => {
        let reports = 0;
        const shell = mount({
            check_play_sessions: () => prompt(["a", "b", "c"]),
            submit_mod_report: (args) => {
                reports += 1;
                if ((args.request as { modId: string }).modId === "a") return commandError("Reports are closed")(args);
                return { fullyFunctional: 1, noIssuesSoFar: 0, someIssuesButWorks: 0, notFunctional: 0, crashesOrFreezesGame: 0, problemComments: [], myVote: "fullyFunctional", myComment: null, fetchedMs: 0 };
            },
            answer_play_sessions: () => null,
        });
        await flushUntil(() => promptToast() !== undefined);
        act(() => toast.runAction(PROMPT_TOAST_ID));
        await flushUntil(() => document.querySelector(".play-prompt") !== null);
        click(document.querySelector('input[aria-label="B"]')!);
        click(dialogButton("Report 2 as working"));
        await flushUntil(() => shell.calls("answer_play_sessions").length > 0);
        expect(reports).toBe(2);
        expect(shell.calls("submit_mod_report").map((call) => call.args)).toEqual([
            { request: { modId: "a", version: "1.0", option: "fullyFunctional", comment: null } },
            { request: { modId: "c", version: "1.0", option: "fullyFunctional", comment: null } },
        ]);
        expect(shell.calls("answer_play_sessions")[0]!.args).toEqual({
            keys: ["a|1.0|1.21.5", "b|1.0|1.21.5", "c|1.0|1.21.5"],
            stop: false,
        });
        expect(toast.getSnapshot().some((entry) => entry.message === "Reports are closed")).toBe(true);
        await flushUntil(() => document.querySelector(".play-prompt") === null);
    });

    it("disables the report with nothing ticked, skips for all, stops with no keys, and keeps open on failure", async () => {
        const showMods = vi.fn();
        const shell = mount({ answer_play_sessions: commandError("Settings are read-only") }, showMods);
        await flushUntil(() => promptToast() !== undefined);
        act(() => toast.runAction(PROMPT_TOAST_ID));
        await flushUntil(() => document.querySelector(".play-prompt") !== null);
        click(document.querySelector('input[aria-label="A"]')!);
        click(document.querySelector('input[aria-label="B"]')!);
        expect(dialogButton("Report 0 as working").disabled).toBe(true);
        click(dialogButton("Skip these"));
        await flushUntil(() => toast.getSnapshot().some((entry) => entry.message === "Settings are read-only"));
        expect(shell.calls("answer_play_sessions")[0]!.args).toEqual({ keys: ["a|1.0|1.21.5", "b|1.0|1.21.5"], stop: false });
        expect(document.querySelector(".play-prompt")).not.toBeNull();
        click(dialogButton("Don't ask again"));
        await flushUntil(() => shell.calls("answer_play_sessions").length === 2);
        expect(shell.calls("answer_play_sessions")[1]!.args).toEqual({ keys: [], stop: true });
        await flushUntil(() => !dialogButton("Had problems")?.disabled);
        click(document.querySelectorAll(".play-prompt .link-button")[0]!);
        expect(showMods).toHaveBeenCalledOnce();
        await flushUntil(() => document.querySelector(".play-prompt") === null);
    });
});
