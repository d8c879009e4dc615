import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { DetectedEnvironment } from "../app/commands";
import { createAppQueryClient } from "../app/queryClient";
import { cacheKeys } from "../app/queryCache";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { toast } from "../lib/toast";
import { testEnvironment } from "../test/environment";
import { commandError, installFakeShell, type CommandAnswer, type FakeShell } from "../test/fakeShell";
import { flushUntil, render } from "../test/render";
import { SettingsPage } from "./SettingsPage";

let client: QueryClient;

afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
});

const BACKUPS = { backups: [], location: "/backups", dataDir: "/home/player/.config/VintagestoryData" };

async function openPage(environment: DetectedEnvironment, answers: Record<string, CommandAnswer> = {}): Promise<FakeShell> {
    const shell = installFakeShell({
        list_data_backups: () => BACKUPS,
        mod_cache_stats: () => ({ bytes: 0, limitMb: environment.settings.modCacheLimitMb, path: "/cache" }),
        browse_facets: () => ({ tags: [], gameVersions: ["1.21.5", "1.20.12"] }),
        ...answers,
    });
    client = createAppQueryClient();
    client.setQueryData(cacheKeys.environment(), environment);
    render(
        <QueryClientProvider client={client}>
            <ActionMenuProvider>
                <SettingsPage environment={environment} />
            </ActionMenuProvider>
        </QueryClientProvider>,
    );
    await flushUntil(() => (document.body.textContent ?? "").includes("No backups yet."));
    return shell;
}

const checkbox = (label: string) =>
    [...document.querySelectorAll("label")].find((candidate) => candidate.textContent?.trim() === label)!.querySelector("input")!;
const options = (id: string) =>
    [...document.querySelectorAll<HTMLOptionElement>(`#${id} option`)].map((option) => option.textContent);

describe("SettingsPage", () => {
    it("offers the stored cache limit and target, and keeps the exact rule off for any version", async () => {
        await openPage(testEnvironment({}, { modCacheLimitMb: 3000, targetGameVersion: "latest" }));
        expect(options("settings-cache")).toEqual([
            "Don't keep any",
            "Up to 512 MB",
            "Up to 1.0 GB",
            "Up to 2.0 GB",
            "Up to 2.9 GB",
            "Up to 5.0 GB",
            "Up to 10 GB",
        ]);
        expect(checkbox("Require the exact game version (1.21.5, not 1.21.x)").disabled).toBe(true);
        expect(options("settings-target")).toEqual([
            "The installed game (1.21.5)",
            "Any game version",
            "Vintage Story 1.21.5",
            "Vintage Story 1.20.12",
        ]);
        // A single profile has nothing to delete.
        expect(document.querySelector('[aria-label="Delete a profile…"]')).toBeNull();
    });

    it("shows a refused Mod DB preference at the section's foot, not as a toast, and the stored value stays", async () => {
        const shell = await openPage(testEnvironment(), { update_preferences: commandError("The settings file is read-only.") });
        act(() => checkbox("Offline mode").click());
        await flushUntil(() => document.querySelector(".settings-error") !== null);
        expect(document.querySelector(".settings-error")!.textContent).toBe("The settings file is read-only.");
        expect(toast.getSnapshot()).toEqual([]);
        expect(checkbox("Offline mode").checked).toBe(false);
        expect(shell.calls("update_preferences")[0]!.args).toEqual({
            patch: {
                offlineMode: true,
                targetGameVersion: null,
                requireExactVersionMatch: null,
                modCacheLimitMb: null,
                skip: null,
                updateExcluded: null,
                favourite: null,
                modUsageTracking: null,
            },
        });
    });

    it("shows a refused folder change as an error toast", async () => {
        await openPage(testEnvironment({}, { gameDirectory: "/opt/vintagestory" }), {
            set_game_directory: commandError("That folder holds no game."),
        });
        const reset = [...document.querySelectorAll("button")].find((button) => button.textContent === "Auto-detect")!;
        act(() => reset.click());
        await flushUntil(() => toast.getSnapshot().length > 0);
        expect(toast.getSnapshot()[0]!.message).toBe("That folder holds no game.");
    });
});
