import { QueryClientProvider } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ApplyReport, GroupConflict, ModlistPreview } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { installFakeShell, pending, type FakeShell } from "../test/fakeShell";
import { fire, flushUntil, render } from "../test/render";
import { LoadModlistDialog, type QuickSwitchSettings } from "./LoadModlistDialog";

const conflict = (resolvedByUser: boolean): GroupConflict => ({
    modId: "carts",
    choices: [],
    selected: "a",
    resolvedByUser,
});
const preview = (fields: Partial<ModlistPreview> = {}): ModlistPreview => ({
    name: "Friends",
    kind: "group",
    modCount: 2,
    hasVersions: true,
    hasStatus: false,
    plan: {
        install: [{ modId: "carts", version: "1.0.0" }],
        changeVersion: [],
        remove: [],
        states: [],
        disabledEntries: null,
        skipped: [],
        toggles: 0,
    },
    fromLibrary: 0,
    toDownload: 1,
    configFiles: [],
    conflicts: [],
    ...fields,
});
const done: ApplyReport = {
    installed: 1, changed: 0, removed: 0, toLibrary: 0, toggled: 0, configsWritten: 0,
    failures: [], skipped: [], cancelled: false, backupId: "Backups/b.json", list: null,
};

const text = () => document.body.textContent ?? "";
const button = (label: string) => [...document.querySelectorAll("button")].find((b) => b.textContent === label)!;

let shell: FakeShell;
afterEach(() => localStorage.clear());

function open(answer: ModlistPreview, quick: Partial<QuickSwitchSettings> | null) {
    shell.answers.set("preview_modlist", () => answer);
    const settings: QuickSwitchSettings | undefined = quick
        ? { start: true, preference: "keep-configs", onPreference: vi.fn(), onFinished: vi.fn(), ...quick }
        : undefined;
    render(
        <QueryClientProvider client={createAppQueryClient()}>
            <LoadModlistDialog
                os="linux"
                source={{ id: "Modlists/Friends.json", file: null, online: null }}
                kind="group"
                title="Friends"
                quickSwitch={settings}
                onClose={() => {}}
            />
        </QueryClientProvider>,
    );
    return settings;
}

describe("Quick switch", () => {
    it("falls back to the review for a group conflict the player never resolved", async () => {
        shell = installFakeShell();
        open(preview({ conflicts: [conflict(false)] }), {});
        await flushUntil(() => text().includes("Install 1 missing mod"));
        expect(text()).toContain("1 mod listed differently in the group.");
        expect(shell.calls("apply_modlist")).toHaveLength(0);
        expect(button("Switch").disabled).toBe(false);
    });

    it("hands no report on when nothing needs to change", async () => {
        shell = installFakeShell();
        const settings = open(preview({ plan: { ...preview().plan, install: [] } }), {});
        await flushUntil(() => (settings!.onFinished as ReturnType<typeof vi.fn>).mock.calls.length > 0);
        expect(settings!.onFinished).toHaveBeenCalledWith(null);
        expect(shell.calls("apply_modlist")).toHaveLength(0);
    });

    it("switches at once with a resolved conflict and shows progress on the bar", async () => {
        shell = installFakeShell();
        const apply = pending<ApplyReport>();
        shell.answers.set("apply_modlist", () => apply.promise);
        const settings = open(preview({ conflicts: [conflict(true)] }), {});
        await flushUntil(() => shell.calls("apply_modlist").length === 1);
        expect(shell.calls("apply_modlist")[0]!.args).toEqual({
            source: { id: "Modlists/Friends.json", file: null, online: null },
            mode: "replace",
            importConfigs: false,
        });
        shell.sendEvent("modlist-progress", { step: 2, total: 3, label: "Downloading carts" });
        shell.sendEvent("update-progress", { key: "modlist:carts", stage: "downloading", percent: 50, message: null });
        await flushUntil(() => text().includes("Step 2 of 3"));
        expect(text()).toContain("Downloading carts…");
        expect(Number(document.querySelector("progress")!.getAttribute("data-value"))).toBeCloseTo(0.5);
        apply.resolve(done);
        await flushUntil(() => (settings!.onFinished as ReturnType<typeof vi.fn>).mock.calls.length > 0);
        expect(settings!.onFinished).toHaveBeenCalledWith(done);
    });
});

describe("applying by hand", () => {
    it("turns Quick switch off when its box is unticked and reports what was done", async () => {
        shell = installFakeShell({ apply_modlist: () => done });
        const settings = open(preview(), { start: false });
        await flushUntil(() => text().includes("Install 1 missing mod"));
        const quick = [...document.querySelectorAll("label")].find((l) => l.textContent?.includes("Use Quick switch"))!;
        fire(quick.querySelector("input")!, new MouseEvent("click", { bubbles: true }));
        fire(button("Switch"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => text().includes("Done: installed 1."));
        expect(settings!.onPreference).toHaveBeenCalledWith("review");
        expect(document.querySelector("h2")!.textContent).toBe('Loaded "Friends"');
    });
});
