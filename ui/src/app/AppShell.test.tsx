import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act, useEffect, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { toast } from "../lib/toast";
import { MISSING_DATA_FOLDER, testEnvironment } from "../test/environment";
import { commandError, installFakeShell, pending, type CommandAnswer, type FakeShell } from "../test/fakeShell";
import { fire, flush, flushUntil, render, settle } from "../test/render";
import { AppShell } from "./AppShell";
import type { DetectedEnvironment } from "./commands";
import { setLaunchInProgress } from "./launchActivity";
import type { PageComponents } from "./pageProps";
import type { PageKey } from "./pages";
import { cacheKeys } from "./queryCache";
import { createAppQueryClient } from "./queryClient";

/** What the test pages saw: the props of their latest render, effects running, keys heard. */
const seen = new Map<PageKey, Record<string, unknown>>();
const liveEffects = new Map<PageKey, number>();
const keysHeard = new Map<PageKey, number>();

function testPage(page: PageKey) {
    return function TestPage(props: object) {
        seen.set(page, props as Record<string, unknown>);
        const [count, setCount] = useState(0);
        useEffect(() => {
            liveEffects.set(page, (liveEffects.get(page) ?? 0) + 1);
            const onKey = () => keysHeard.set(page, (keysHeard.get(page) ?? 0) + 1);
            window.addEventListener("keydown", onKey);
            return () => {
                liveEffects.set(page, (liveEffects.get(page) ?? 0) - 1);
                window.removeEventListener("keydown", onKey);
            };
        }, []);
        return (
            <div data-test-page={page}>
                <button type="button" onClick={() => setCount((n) => n + 1)}>
                    {page} pressed {count}
                </button>
            </div>
        );
    };
}

const testPages = Object.fromEntries(
    (["mods", "modlists", "worlds", "browse", "configs", "settings"] as const).map((page) => [page, testPage(page)]),
) as unknown as PageComponents;

let client: QueryClient;

beforeEach(() => {
    seen.clear();
    liveEffects.clear();
    keysHeard.clear();
});

afterEach(() => {
    act(() => setLaunchInProgress(false));
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
    localStorage.clear();
    document.documentElement.removeAttribute("style");
    document.documentElement.removeAttribute("data-theme");
});

function startShell(answers: Record<string, CommandAnswer>): FakeShell {
    const shell = installFakeShell({
        app_info: () => ({ name: "Tovrin", version: "3.0.0" }),
        manager_update: () => null,
        ...answers,
    });
    client = createAppQueryClient();
    render(
        <QueryClientProvider client={client}>
            <ActionMenuProvider>
                <AppShell pages={testPages} />
            </ActionMenuProvider>
        </QueryClientProvider>,
    );
    return shell;
}

async function startWith(environment: DetectedEnvironment, answers: Record<string, CommandAnswer> = {}) {
    const shell = startShell({ get_environment: () => environment, ...answers });
    await flushUntil(() => !text().includes("Looking for Vintage Story…"));
    // The version and the update offer arrive on their own.
    await flushUntil(() => text().includes("Tovrin 3.0.0"));
    await flush();
    return shell;
}

/** The back end answering with another environment, as after a settings command. */
async function changeEnvironment(environment: DetectedEnvironment) {
    act(() => client.setQueryData(cacheKeys.environment(), environment));
    await flush();
}

const text = () => document.body.textContent ?? "";
const heading = () => document.querySelector(".page-heading__title")?.textContent;
const pageElement = (page: PageKey) =>
    document.querySelector<HTMLElement>(`[data-test-page="${page}"]`);
const isShown = (page: PageKey) => {
    const host = pageElement(page)?.closest<HTMLElement>(".page");
    return !!host && host.style.display !== "none";
};

function button(label: string): HTMLButtonElement {
    const found = [...document.querySelectorAll("button")].find(
        (candidate) =>
            candidate.getAttribute("aria-label") === label || candidate.textContent?.trim() === label,
    );
    if (!found) throw new Error(`no button "${label}" in: ${text()}`);
    return found;
}

function click(label: string) {
    fire(button(label), new MouseEvent("click", { bubbles: true }));
}

function visibleToasts() {
    return [...document.querySelectorAll(".toast:not(.toast--leaving)")].map((element) => element.textContent);
}

describe("environment states", () => {
    it("looks for Vintage Story until the environment is known, then shows the frame", async () => {
        const detection = pending<DetectedEnvironment>();
        startShell({ get_environment: () => detection.promise });
        await settle();
        expect(text()).toContain("Looking for Vintage Story…");
        expect(pageElement("mods")).toBeNull();
        expect(document.documentElement.getAttribute("data-theme")).toBe("darkVs");

        detection.resolve(testEnvironment());
        await flushUntil(() => !text().includes("Looking for Vintage Story…"));
        await flushUntil(() => text().includes("Tovrin 3.0.0"));
        expect(text()).not.toContain("Looking for Vintage Story…");
        expect(heading()).toBe("Installed mods");
        expect(isShown("mods")).toBe(true);
        expect(seen.get("mods")).toMatchObject({ os: "linux", enabled: true });
        const current = document.querySelector('nav[aria-label="Main navigation"] [aria-current="page"]');
        expect(current?.textContent).toBe("Installed mods");
        expect(text()).toContain("Vintage Story 1.21.5");
        expect(text()).toContain("Tovrin 3.0.0");
    });

    it("shows why detection failed and nothing else", async () => {
        startShell({ get_environment: commandError("The manager folder can't be created.") });
        await flushUntil(() => text().includes("Detection failed"));
        expect(text()).toContain("Detection failed: The manager folder can't be created.");
        expect(pageElement("mods")).toBeNull();
    });

    it("without the data folder, data pages are not created and Settings is one click away", async () => {
        await startWith(testEnvironment({ dataDir: MISSING_DATA_FOLDER }));
        expect(text()).toContain("Data folder not found");
        expect(text()).toContain("Set your Vintage Story data folder in Settings.");
        expect(pageElement("mods")).toBeNull();

        click("Open Settings");
        expect(heading()).toBe("Settings");
        expect(isShown("settings")).toBe(true);
        expect(text()).not.toContain("Data folder not found");
        expect(seen.get("settings")?.environment).toMatchObject({ dataDir: MISSING_DATA_FOLDER });
    });

    it("a data folder that disappears discards the data pages; they start anew when it is back", async () => {
        const found = testEnvironment();
        await startWith(found);
        click("mods pressed 0");
        expect(button("mods pressed 1")).toBeTruthy();

        await changeEnvironment(testEnvironment({ dataDir: MISSING_DATA_FOLDER }));
        expect(pageElement("mods")).toBeNull();
        expect(text()).toContain("Data folder not found");

        await changeEnvironment(found);
        expect(isShown("mods")).toBe(true);
        expect(button("mods pressed 0")).toBeTruthy();
    });
});

describe("page hosting", () => {
    it("creates a page on its first visit and keeps it, hidden and quiet, when another is shown", async () => {
        await startWith(testEnvironment());
        expect(pageElement("modlists")).toBeNull();
        click("mods pressed 0");
        click("mods pressed 1");

        click("Modlists");
        expect(heading()).toBe("Modlists");
        expect(isShown("modlists")).toBe(true);
        expect(isShown("mods")).toBe(false);
        expect(liveEffects.get("mods")).toBe(0);
        fire(window, new KeyboardEvent("keydown", { key: "Delete" }));
        expect(keysHeard.get("mods")).toBeUndefined();
        expect(keysHeard.get("modlists")).toBe(1);
        expect(pageElement("worlds")).toBeNull();

        click("Installed mods");
        expect(isShown("mods")).toBe(true);
        expect(button("mods pressed 2")).toBeTruthy();
        expect(liveEffects.get("mods")).toBe(1);
        expect(liveEffects.get("modlists")).toBe(0);
    });

    it("reads no layout in its first commit, so the first paint does the only style and layout", async () => {
        const scrollWrites = vi.spyOn(Element.prototype, "scrollTop", "set");
        const boxReads = vi.spyOn(Element.prototype, "getBoundingClientRect");
        startShell({ get_environment: () => pending<DetectedEnvironment>().promise });
        expect(text()).toContain("Looking for Vintage Story…");
        expect(scrollWrites).not.toHaveBeenCalled();
        expect(boxReads).not.toHaveBeenCalled();
        await flush();
    });

    it("returns the page area to the top on every change of page", async () => {
        await startWith(testEnvironment());
        const area = document.querySelector<HTMLElement>(".page-area")!;
        area.scrollTop = 300;
        click("Worlds");
        expect(area.scrollTop).toBe(0);
    });

    it("an edit-config request shows Mod configs with a fresh request each time", async () => {
        await startWith(testEnvironment());
        const onEditConfig = seen.get("mods")?.onEditConfig as (modId: string) => void;
        act(() => onEditConfig("carryon"));
        expect(heading()).toBe("Mod configs");
        const first = seen.get("configs")?.focusRequest;
        expect(first).toEqual({ modId: "carryon" });

        click("Installed mods");
        act(() => onEditConfig("carryon"));
        const second = seen.get("configs")?.focusRequest;
        expect(second).toEqual({ modId: "carryon" });
        expect(second).not.toBe(first);
    });

    it("the browse callback and the browse heading slot", async () => {
        await startWith(testEnvironment());
        const onBrowse = seen.get("mods")?.onBrowse as () => void;
        act(() => onBrowse());
        expect(heading()).toBe("Browse the Mod DB");
        expect(document.getElementById("browse-heading-info")).not.toBeNull();
        click("Installed mods");
        expect(document.getElementById("browse-heading-info")).toBeNull();
    });

    it("keeps pointer and keyboard away from sidebar and pages while a launch reports progress", async () => {
        await startWith(testEnvironment());
        act(() => setLaunchInProgress(true));
        expect(document.querySelector(".sidebar")?.hasAttribute("inert")).toBe(true);
        expect(document.querySelector(".page-area")?.hasAttribute("inert")).toBe(true);
        act(() => setLaunchInProgress(false));
        expect(document.querySelector(".sidebar")?.hasAttribute("inert")).toBe(false);
    });
});

describe("file drop", () => {
    it("a dropped modlist opens the Modlists page with its path until the page takes it", async () => {
        const shell = await startWith(testEnvironment());
        act(() => shell.drop({ kind: "drop", paths: ["/home/p/list.PDF", "/home/p/notes.txt"], position: null }));
        expect(heading()).toBe("Modlists");
        expect(seen.get("modlists")?.droppedPath).toBe("/home/p/list.PDF");

        act(() => (seen.get("modlists")?.onDroppedPathTaken as () => void)());
        expect(seen.get("modlists")?.droppedPath).toBeNull();
    });

    it("a drop without a modlist file changes nothing", async () => {
        const shell = await startWith(testEnvironment());
        act(() => shell.drop({ kind: "drop", paths: ["/home/p/notes.txt"], position: null }));
        expect(heading()).toBe("Installed mods");
        expect(pageElement("modlists")).toBeNull();
    });

    it("without the data folder the path waits until the Modlists page exists", async () => {
        const shell = await startWith(testEnvironment({ dataDir: MISSING_DATA_FOLDER }));
        act(() => shell.drop({ kind: "drop", paths: ["/home/p/list.json"], position: null }));
        expect(heading()).toBe("Modlists");
        expect(text()).toContain("Data folder not found");
        expect(pageElement("modlists")).toBeNull();

        await changeEnvironment(testEnvironment());
        expect(isShown("modlists")).toBe(true);
        expect(seen.get("modlists")?.droppedPath).toBe("/home/p/list.json");
    });
});

describe("header", () => {
    it("a failed launch shows its error and has the environment read again", async () => {
        const shell = await startWith(testEnvironment(), {
            launch_game: commandError("Vintage Story is running. Close the game first."),
        });
        click("Launch Vintage Story");
        await flushUntil(() => visibleToasts().length > 0 && shell.calls("get_environment").length === 2);
        expect(shell.calls("launch_game")).toEqual([{ command: "launch_game", args: {} }]);
        expect(visibleToasts()).toEqual([
            expect.stringContaining("Couldn't launch Vintage StoryVintage Story is running. Close the game first."),
        ]);
        expect(shell.calls("get_environment")).toHaveLength(2);
        expect(button("Launch Vintage Story").disabled).toBe(false);
    });

    it("the launch button is busy while its call runs", async () => {
        const launch = pending<boolean>();
        await startWith(testEnvironment(), { launch_game: () => launch.promise });
        click("Launch Vintage Story");
        await flushUntil(() => text().includes("Launching…"));
        expect(button("Launching…").disabled).toBe(true);
        launch.resolve(true);
        await flushUntil(() => !text().includes("Launching…"));
        expect(button("Launch Vintage Story").disabled).toBe(false);
    });

    it("the offline badge and the game profile open Settings", async () => {
        await startWith(
            testEnvironment({}, {
                offlineMode: true,
                profiles: [{ name: "Modded", gameDirectory: null, dataDirectory: null, targetGameVersion: null, customShortcutPath: null }],
                activeProfile: "Modded",
            }),
        );
        click("Offline");
        expect(heading()).toBe("Settings");
        click("Installed mods");
        expect(button("Game profile: Modded").textContent).toBe("Modded");
        click("Game profile: Modded");
        expect(heading()).toBe("Settings");
    });

    it("shows no profile button without profiles and no offline badge when online", async () => {
        await startWith(testEnvironment());
        expect(() => button("Offline")).toThrow();
        expect(document.querySelector(".app-header__profile")).toBeNull();
    });

    it("the sidebar toggle flips the stored layout value", async () => {
        await startWith(testEnvironment());
        click("Collapse sidebar");
        expect(localStorage.getItem("tovrin-layout:sidebar")).toBe("true");
        expect(document.querySelector(".app-frame")?.classList.contains("app-frame--collapsed")).toBe(true);
        click("Expand sidebar");
        expect(localStorage.getItem("tovrin-layout:sidebar")).toBe("false");
    });

    it("Help opens the help dialog", async () => {
        await startWith(testEnvironment());
        click("Help");
        expect(document.querySelector('[role="dialog"]')?.textContent).toContain("Help");
        click("Close");
        expect(document.querySelector('[role="dialog"]')).toBeNull();
    });
});

describe("theme and update notice", () => {
    it("follows the settings' theme and custom palette", async () => {
        const palette = { "--palette-accent-primary": "#ff8800" };
        await startWith(testEnvironment({}, { theme: "custom", customPalette: palette }));
        const root = document.documentElement;
        expect(root.getAttribute("data-theme")).toBe("custom");
        expect(root.style.getPropertyValue("--palette-accent-primary")).toBe("#ff8800");

        await changeEnvironment(testEnvironment({}, { theme: "light", customPalette: palette }));
        expect(root.getAttribute("data-theme")).toBe("light");
        expect(root.style.getPropertyValue("--palette-accent-primary")).toBe("");
    });

    it("announces an offered manager update", async () => {
        await startWith(testEnvironment(), {
            manager_update: () => ({ version: "3.1.0", pageUrl: null, notes: null, canInstall: true }),
        });
        await flushUntil(() => visibleToasts().length > 0);
        expect(visibleToasts()).toEqual([expect.stringContaining("Tovrin 3.1.0 is available.")]);
        expect(button("Update and restart")).toBeTruthy();
    });
});

describe("changes of the installed mods on disk", () => {
    it("mark the installed list and its Mod DB view stale whichever page is shown", async () => {
        const shell = await startWith(testEnvironment());
        act(() => {
            client.setQueryData(cacheKeys.mods(), { mods: [] });
            client.setQueryData(cacheKeys.moddb(1), { entries: [] });
        });
        click("Worlds");
        await flush();
        act(() => shell.sendEvent("mods-changed", null));
        await flush();
        expect(client.getQueryState(cacheKeys.mods())?.isInvalidated).toBe(true);
        expect(client.getQueryState(cacheKeys.moddb(1))?.isInvalidated).toBe(true);
    });
});
