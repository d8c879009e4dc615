import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { CloudStatus, VoteSummary } from "../bindings";
import { cacheKeys } from "../app/queryCache";
import { createAppQueryClient } from "../app/queryClient";
import { toast } from "../lib/toast";
import { testEnvironment } from "../test/environment";
import { commandError, installFakeShell, type CommandAnswer, type FakeShell } from "../test/fakeShell";
import { fire, flushUntil, render } from "../test/render";
import { ReportsPanel } from "./ReportsPanel";
import { cloudStatus } from "./testCloudStatus";

let client: QueryClient;

afterEach(() => {
    vi.useRealTimers();
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
});

const status = (overrides: Partial<CloudStatus> = {}) => cloudStatus({ playerName: "Tester", ...overrides });

const summary = (overrides: Partial<VoteSummary> = {}): VoteSummary => ({
    fullyFunctional: 3,
    noIssuesSoFar: 0,
    someIssuesButWorks: 1,
    notFunctional: 0,
    crashesOrFreezesGame: 2,
    problemComments: [],
    myVote: null,
    myComment: null,
    fetchedMs: 0,
    ...overrides,
});

async function openPanel(answers: Record<string, CommandAnswer>, offlineMode = false): Promise<{ shell: FakeShell; view: HTMLElement }> {
    const shell = installFakeShell({
        get_environment: () => testEnvironment({}, { offlineMode }),
        cloud_status: () => status(),
        mod_reports: () => summary(),
        ...answers,
    });
    client = createAppQueryClient();
    const view = render(
        <QueryClientProvider client={client}>
            <ReportsPanel modId="Carts" version="1.2.0" />
        </QueryClientProvider>,
    );
    return { shell, view };
}

const button = (view: HTMLElement, text: string) =>
    [...view.querySelectorAll("button")].find((candidate) => candidate.textContent?.trim() === text)!;
const choice = (view: HTMLElement, label: string) => view.querySelector<HTMLButtonElement>(`button[title="${label}"]`)!;

function type(field: HTMLTextAreaElement, text: string) {
    const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
    act(() => {
        setter.call(field, text);
        field.dispatchEvent(new Event("input", { bubbles: true }));
    });
}

describe("reports panel", () => {
    it("shows the score, the bar and the legend of the reports", async () => {
        const { view, shell } = await openPanel({ mod_reports: () => summary({ problemComments: ["<b>boom</b>"] }) });
        await flushUntil(() => view.textContent!.includes("67%"));
        expect(view.querySelector(".reports-score__value")!.className).toContain("reports-tone--mixed");
        expect(view.textContent).toContain("of 6 players say it works");
        expect(view.querySelector(".reports-bar")!.getAttribute("aria-label")).toBe("4 of 6 players say it works");
        expect([...view.querySelectorAll(".reports-bar__part")].map((part) => part.getAttribute("title"))).toEqual([
            "Fully functional: 3",
            "Some issues, but works: 1",
            "Crashes or freezes the game: 2",
        ]);
        expect(view.querySelector(".reports-legend")!.getAttribute("aria-label")).toBe("6 player reports");
        // Another player's comment is text, never markup.
        expect(view.querySelector(".reports-comments b")).toBeNull();
        expect(view.querySelector(".reports-comments li")!.textContent).toBe("<b>boom</b>");
        expect(shell.calls("mod_reports")[0]!.args).toEqual({ modId: "Carts", version: "1.2.0" });
    });

    it("asks nothing in offline mode", async () => {
        const { view, shell } = await openPanel({}, true);
        await flushUntil(() => shell.calls("get_environment").length > 0);
        await act(async () => undefined);
        expect(view.textContent).toBe("");
        expect(shell.calls("cloud_status")).toHaveLength(0);
        expect(shell.calls("mod_reports")).toHaveLength(0);
    });

    it.each([
        [{ legacyIdentity: true }, "Move your account to send reports."],
        [{ signInProblem: "No network" }, null],
    ])("offers no voting with %j", async (overrides, text) => {
        const { view } = await openPanel({ cloud_status: () => status(overrides) });
        await flushUntil(() => view.textContent!.includes("67%"));
        expect(view.querySelector(".reports-choices")).toBeNull();
        if (text) expect(view.textContent).toContain(text);
    });

    it("opens the comment box for a problem answer and sends only with a text", async () => {
        const { view, shell } = await openPanel({
            submit_mod_report: () => summary({ notFunctional: 1, myVote: "notFunctional", myComment: "no carts" }),
        });
        await flushUntil(() => view.textContent!.includes("How does it work for you?"));
        fire(choice(view, "Not functional"), new MouseEvent("click", { bubbles: true }));
        const field = view.querySelector("textarea")!;
        expect(field.placeholder).toBe("What doesn't work? (required)");
        expect(shell.calls("submit_mod_report")).toHaveLength(0);
        type(field, "   ");
        expect(button(view, "Send report").disabled).toBe(true);
        // Switching between problem answers keeps what was typed.
        type(field, "no carts");
        fire(choice(view, "Crashes or freezes the game"), new MouseEvent("click", { bubbles: true }));
        expect(view.querySelector("textarea")!.value).toBe("no carts");
        expect(view.querySelector("textarea")!.placeholder).toBe("What happens when it crashes or freezes? (required)");
        fire(choice(view, "Not functional"), new MouseEvent("click", { bubbles: true }));
        fire(button(view, "Send report"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => view.textContent!.includes("Thanks! Your report is in."));
        expect(shell.calls("submit_mod_report")[0]!.args).toEqual({
            request: { modId: "Carts", version: "1.2.0", option: "notFunctional", comment: "no carts" },
        });
        expect(view.querySelector("textarea")).toBeNull();
        expect(client.getQueryData<VoteSummary>(cacheKeys.modReports("carts", "1.2.0"))!.notFunctional).toBe(1);
    });

    it("sends a good answer at once, nothing for the current vote, and null to remove", async () => {
        vi.useFakeTimers({ shouldAdvanceTime: true });
        const { view, shell } = await openPanel({
            mod_reports: () => summary({ myVote: "noIssuesSoFar" }),
            submit_mod_report: (args) =>
                summary({ myVote: (args.request as { option: VoteSummary["myVote"] }).option }),
        });
        await flushUntil(() => view.textContent!.includes("You said No issues so far."));
        expect(choice(view, "No issues so far").getAttribute("aria-pressed")).toBe("true");
        fire(choice(view, "No issues so far"), new MouseEvent("click", { bubbles: true }));
        expect(shell.calls("submit_mod_report")).toHaveLength(0);
        fire(button(view, "Remove"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => view.textContent!.includes("Your report was removed."));
        expect(shell.calls("submit_mod_report")[0]!.args).toEqual({
            request: { modId: "Carts", version: "1.2.0", option: null, comment: null },
        });
        await act(async () => vi.advanceTimersByTime(2600));
        expect(view.textContent).toContain("How does it work for you?");
        fire(choice(view, "Fully functional"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => view.textContent!.includes("Thanks! Your report is in."));
        expect(shell.calls("submit_mod_report")[1]!.args).toMatchObject({ request: { option: "fullyFunctional", comment: null } });
    });

    it("shows a failed send as an error toast and keeps the box", async () => {
        const { view } = await openPanel({ submit_mod_report: commandError("The cloud said no") });
        await flushUntil(() => view.textContent!.includes("How does it work for you?"));
        fire(choice(view, "Not functional"), new MouseEvent("click", { bubbles: true }));
        type(view.querySelector("textarea")!, "broken");
        fire(button(view, "Send report"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => toast.getSnapshot().some((entry) => entry.message === "The cloud said no"));
        expect(view.querySelector("textarea")!.value).toBe("broken");
    });
});
