import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { ModDbStatus, ModList } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { toast } from "../lib/toast";
import { testEnvironment } from "../test/environment";
import { commandError, installFakeShell, pending, type CommandAnswer, type FakeShell } from "../test/fakeShell";
import { installedMod } from "../test/installedMods";
import { fire, flushUntil, render } from "../test/render";
import { giveBoxesAWindowSize } from "../test/windowSizedBoxes";
import { InstalledModsPage } from "./InstalledModsPage";

let client: QueryClient;

giveBoxesAWindowSize();

afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
    localStorage.clear();
});

const list = (): ModList => ({
    mods: [installedMod({ key: "/m/carts.zip", name: "Carts" }), installedMod({ key: "/m/barrels.zip", name: "Barrels" })],
    searchPaths: ["/m"],
    dataDir: "/d",
    clientSettingsFound: true,
});
const emptyStatus = (offline = false): ModDbStatus => ({
    entries: [],
    notOnModDb: [],
    unchecked: [],
    offline,
    error: null,
    targetGameVersion: null,
    updatesAvailable: 0,
});

async function openPage(answers: Record<string, CommandAnswer>, settings = {}): Promise<FakeShell> {
    const shell = installFakeShell({
        get_environment: () => testEnvironment({}, settings),
        list_mods: () => list(),
        moddb_status: () => emptyStatus(),
        ...answers,
    });
    client = createAppQueryClient();
    render(
        <QueryClientProvider client={client}>
            <ActionMenuProvider>
                <InstalledModsPage os="linux" enabled onEditConfig={() => undefined} onBrowse={() => undefined} />
            </ActionMenuProvider>
        </QueryClientProvider>,
    );
    await flushUntil(() => document.querySelectorAll(".mod-row").length === 2 || text().includes("Could not"));
    return shell;
}

const text = () => document.body.textContent ?? "";
const switchOf = (name: string) =>
    document.querySelector<HTMLButtonElement>(`[role="switch"][aria-label$=" ${name}"]`)!;
const buttonNamed = (label: string) =>
    [...document.querySelectorAll("button")].find((candidate) => candidate.textContent?.trim() === label)!;

describe("the Installed mods page", () => {
    it("shows a switch at once and puts it back when the call fails", async () => {
        const call = pending<ModList>();
        await openPage({ set_mods_active: () => call.promise });
        fire(switchOf("Carts"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => switchOf("Carts").getAttribute("aria-checked") === "false");
        await act(async () => call.reject({ message: "The disk is full." }));
        await flushUntil(() => switchOf("Carts").getAttribute("aria-checked") === "true");
        expect(toast.getSnapshot().map((entry) => entry.message)).toContain("The disk is full.");
    });

    it("says offline mode and offers no check while offline", async () => {
        await openPage({ moddb_status: () => emptyStatus(true) }, { offlineMode: true });
        await flushUntil(() => text().includes("Offline mode"));
        const check = buttonNamed("Check for updates");
        expect(check.disabled).toBe(true);
        expect(check.title).toBe("Offline mode is on");
    });

    it("deletes nothing for a Delete typed into the search field", async () => {
        const shell = await openPage({});
        fire(document.querySelector(".mod-row")!, new MouseEvent("click", { bubbles: true }));
        const search = document.querySelector<HTMLInputElement>('input[aria-label="Search installed mods"]')!;
        search.focus();
        fire(search, new KeyboardEvent("keydown", { key: "Delete", bubbles: true }));
        await flushUntil(() => true);
        expect(shell.calls("delete_mods")).toEqual([]);
        let asked = 0;
        shell.dialogs.ask = async () => {
            asked += 1;
            return false;
        };
        fire(document.querySelector(".mods-table")!, new KeyboardEvent("keydown", { key: "Delete", bubbles: true }));
        await flushUntil(() => asked === 1);
        expect(shell.calls("delete_mods")).toEqual([]);
    });

    it("shows why the list could not be read", async () => {
        await openPage({ list_mods: commandError("The Mods folder can't be read.") });
        expect(text()).toContain("Could not load mods: The Mods folder can't be read.");
    });
});
