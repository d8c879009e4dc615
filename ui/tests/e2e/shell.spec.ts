// The window's frame in chromium against `tovrin-devtool serve`, each test in a home folder of
// its own: the start-up order and the frame, the pages without a data folder, the theme from the
// settings, the crash screen and the logging of script errors into the manager's log, the toasts
// and the keyboard's menu key. Pictures of the frame go to test-results/ for review.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContextOptions, Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import {
    collectPolicyViolations,
    keepScreenshot,
    managerLog,
    skipsForMissingPrerequisite,
    startServe,
    type HomeFolders,
    type ServeOptions,
    type Served,
} from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the window's frame");

const PAGE_TITLES = [
    "Installed mods",
    "Modlists",
    "Worlds",
    "Browse the Mod DB",
    "Mod configs",
    "Settings",
];
const DATA_PAGE_TITLES = PAGE_TITLES.filter((title) => title !== "Settings");

/**
 * A launch shortcut that exists, so the launch button is enabled and stays so: this server opens
 * nothing, so every launch through it fails the same way and the shortcut stays set (a missing
 * one would be cleared by the first launch).
 */
function launcher(folders: HomeFolders): string {
    const path = join(folders.home, "launcher.sh");
    writeFileSync(path, "#!/bin/sh\n");
    return path;
}

/** Where the frame answers the manager's commands; a route on it sees every call of one. */
const commandRoute = (command: string) => `**/ipc/${command}`;

/** Calls a command of the back end from the page, as the page's own code would. */
function invoke(page: Page, command: string, args: Record<string, unknown> = {}): Promise<unknown> {
    return page.evaluate(
        ({ command, args }) => window.__TOVRIN_SHELL__!.invoke(command, args),
        { command, args },
    );
}

/** Lets the page's own tasks (React draws in one) run before the next look at the page. */
function settle(page: Page): Promise<void> {
    return page.evaluate(
        () =>
            new Promise<void>((done) => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => done();
                channel.port2.postMessage(null);
            }),
    );
}

const heading = (page: Page) => page.locator(".page-area .page-heading__title");
const navigation = (page: Page) => page.getByRole("navigation", { name: "Main navigation" });
const launchButton = (page: Page) => page.locator(".launch-button");
const toasts = (page: Page) =>
    page.getByRole("region", { name: "Notifications" }).locator(".toast:not(.toast--leaving)");

/** The contrast ratio of two CSS colours as the page computes them (rgb or rgba on `under`). */
function contrast(page: Page, first: string, second: string, under: string): Promise<number> {
    return page.evaluate(
        ({ first, second, under }) => {
            const channels = (color: string) => (color.match(/[\d.]+/g) ?? []).map(Number);
            const [ur, ug, ub] = channels(under);
            const flatten = (color: string) => {
                const [r = 0, g = 0, b = 0, a = 1] = channels(color);
                return [r * a + ur! * (1 - a), g * a + ug! * (1 - a), b * a + ub! * (1 - a)];
            };
            const luminance = (color: string) => {
                const [r, g, b] = flatten(color).map((value) => {
                    const c = value / 255;
                    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
                });
                return 0.2126 * r! + 0.7152 * g! + 0.0722 * b!;
            };
            const [a, b] = [luminance(first), luminance(second)].sort((x, y) => y - x);
            return (a! + 0.05) / (b! + 0.05);
        },
        { first, second, under },
    );
}

/** The environment the page is given, changed by `change` on its way. */
function changeEnvironment(page: Page, change: (environment: Record<string, any>) => void) {
    return page.route(commandRoute("get_environment"), async (route) => {
        const response = await route.fetch();
        const envelope = await response.json();
        change(envelope.value);
        await route.fulfill({ response, json: envelope });
    });
}

describe.skipIf(skipped)("the window's frame against tovrin-devtool serve", () => {
    let served: Served | null = null;

    afterEach(async () => {
        await served?.stop();
        served = null;
    });

    interface OpenOptions {
        context?: BrowserContextOptions;
        /** Runs before the page loads: routes, the clock. */
        prepare?: (page: Page) => Promise<unknown>;
        /** Wait for the frame's page area to leave the detection state (default true). */
        waitForFrame?: boolean;
    }

    async function openPage(serve: ServeOptions = {}, open: OpenOptions = {}) {
        served = await startServe(serve);
        const context = await served.browser.newContext(open.context);
        const page = await context.newPage();
        const policyViolations = collectPolicyViolations(page);
        await open.prepare?.(page);
        await page.goto(served.url);
        if (open.waitForFrame ?? true) {
            await page.locator(".page-area .page, .page-area .environment-block").first().waitFor();
        }
        return { page, served, policyViolations };
    }

    it("looks for Vintage Story first, then draws the frame", async () => {
        let release!: () => void;
        const detectionHeld = new Promise<void>((done) => (release = done));
        const { page, policyViolations } = await openPage(
            { dataFolder: true, settings: { theme: "light" } },
            {
                waitForFrame: false,
                prepare: (page) =>
                    page.route(commandRoute("get_environment"), async (route) => {
                        await detectionHeld;
                        await route.continue();
                    }),
            },
        );

        // While detection runs: the frame with its heading, the waiting text, the default theme.
        const pageArea = page.locator(".page-area");
        await pageArea.getByText("Looking for Vintage Story…").waitFor();
        expect(await heading(page).textContent()).toBe("Installed mods");
        expect(await page.getAttribute("html", "data-theme")).toBe("darkVs");
        expect(await launchButton(page).isDisabled()).toBe(true);

        release();
        await pageArea.locator('.page[data-page="mods"]').waitFor();
        expect(await pageArea.getByText("Looking for Vintage Story…").count()).toBe(0);

        // The sidebar: the six pages in order, then Help; the first page is the current one.
        const buttons = navigation(page).getByRole("button");
        expect(await buttons.allTextContents()).toEqual([...PAGE_TITLES, "Help"]);
        const current = navigation(page).locator('[aria-current="page"]');
        expect(await current.textContent()).toBe("Installed mods");

        // The header: the manager's version, and a launch button that waits for the game folder.
        const info = (await invoke(page, "app_info")) as { version: string };
        await page.locator(".app-header").getByText(`Tovrin ${info.version}`).waitFor();
        expect(await launchButton(page).isDisabled()).toBe(true);
        expect(await launchButton(page).getAttribute("title")).toBe(
            "Set the game and data folders first",
        );

        // The light theme, down to the colours drawn.
        expect(await page.getAttribute("html", "data-theme")).toBe("light");
        const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        expect(background).toBe("rgb(240, 242, 238)");
        await keepScreenshot(page, "frame");

        // Choosing a page makes it current and gives the page area its heading.
        await navigation(page).getByRole("button", { name: "Modlists" }).click();
        expect(await heading(page).textContent()).toBe("Modlists");
        expect(await current.textContent()).toBe("Modlists");
        await pageArea.locator('.page[data-page="modlists"]').waitFor();
        // The page left is kept, hidden.
        const modsPage = pageArea.locator('.page[data-page="mods"]');
        expect(await modsPage.count()).toBe(1);
        expect(await modsPage.isHidden()).toBe(true);

        expect(policyViolations).toEqual([]);
    });

    it("without a data folder hosts only Settings", async () => {
        const { page } = await openPage();
        const pageArea = page.locator(".page-area");
        const block = pageArea.locator(".environment-block");

        expect(await block.locator("h2").textContent()).toBe("Data folder not found");
        await block.getByText("Set your Vintage Story data folder in Settings.").waitFor();
        expect(await launchButton(page).getAttribute("title")).toBe(
            "Set the game and data folders first",
        );
        await keepScreenshot(page, "frame-without-data-folder");

        for (const title of DATA_PAGE_TITLES) {
            await navigation(page).getByRole("button", { name: title, exact: true }).click();
            expect(await heading(page).textContent()).toBe(title);
            expect(await block.count()).toBe(1);
            expect(await pageArea.locator(".page").count()).toBe(0);
        }

        await block.getByRole("button", { name: "Open Settings" }).click();
        expect(await heading(page).textContent()).toBe("Settings");
        await pageArea.locator('.page[data-page="settings"]').waitFor();
        expect(await block.count()).toBe(0);
        expect(await pageArea.locator(".page").count()).toBe(1);
    });

    it("follows the theme setting, with a custom palette's colours only", async () => {
        const palette = {
            "--palette-accent-primary": "#ff0000",
            "--palette-grey": "",
            color: "red",
        };
        const { page } = await openPage({
            dataFolder: true,
            // With a launch shortcut the launch button is enabled: a primary button in the accent.
            settings: (folders) => ({
                theme: "custom",
                customPalette: palette,
                customShortcutPath: launcher(folders),
            }),
        });
        const html = page.locator("html");
        expect(await html.getAttribute("data-theme")).toBe("custom");
        const inline = () =>
            page.evaluate(() => {
                const style = document.documentElement.style;
                return Array.from(style, (name) => [name, style.getPropertyValue(name)]);
            });
        // Beside the palette's own entries only the text on the accent, dark where that reads better.
        expect(await inline()).toEqual([
            ["--palette-accent-primary", "#ff0000"],
            ["--on-accent-text", "#172719"],
        ]);
        expect(await launchButton(page).evaluate((b) => getComputedStyle(b).backgroundColor)).toBe(
            "rgb(255, 0, 0)",
        );
        expect(await launchButton(page).evaluate((b) => getComputedStyle(b).color)).toBe("rgb(23, 39, 25)");

        // Changed through the back end, the theme holds from the next start of the page on.
        const patch = {
            theme: "dark",
            verboseLogging: null,
            autoDataBackups: null,
            maxDataBackups: null,
            dataBackupLocation: null,
        };
        await invoke(page, "update_more_preferences", { patch });
        await page.reload();
        await page.locator('.page-area .page[data-page="mods"]').waitFor();
        expect(await html.getAttribute("data-theme")).toBe("dark");
        expect(await inline()).toEqual([]);
        const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        expect(background).toBe("rgb(24, 25, 29)");
    });

    it("shows the crash screen for a frame that cannot draw, and logs the crash", async () => {
        // A reply the frame cannot draw: the settings are missing from the environment.
        const { page, served } = await openPage(
            { dataFolder: true },
            {
                waitForFrame: false,
                prepare: (page) =>
                    page.route(commandRoute("get_environment"), async (route) => {
                        const response = await route.fetch();
                        const envelope = await response.json();
                        envelope.value.settings = null;
                        await route.fulfill({ response, json: envelope });
                    }),
            },
        );

        const crash = page.locator(".crash-screen");
        await crash.waitFor();
        expect(await crash.getByRole("heading").textContent()).toBe("Something went wrong");
        const message = (await crash.locator(".crash-screen__message").textContent()) ?? "";
        expect(message).not.toBe("");
        await crash
            .getByText("The details were written to the log. Please attach it if you report this.")
            .waitFor();
        await crash.getByRole("button", { name: "Open today's log" }).waitFor();
        expect(await page.locator(".app-frame").count()).toBe(0);
        await keepScreenshot(page, "crash-screen");

        // One line at level error: the message, the components, then the error's stack (line
        // breaks are written as \n in the log).
        const logged = () =>
            managerLog(served.folders)
                .split("\n")
                .find((line) => line.includes("The window crashed: "));
        await expect.poll(logged, { timeout: 10_000 }).toBeDefined();
        const line = logged()!;
        expect(line).toMatch(/ ERROR tovrin_ui: /);
        expect(line).toContain(`The window crashed: ${message}\\nComponents:\\n`);
        expect(line).toContain(`: TypeError: ${message}\\n    at `);

        // Reload starts the page again; with a sound reply the frame is back.
        await page.unroute(commandRoute("get_environment"));
        await crash.getByRole("button", { name: "Reload" }).click();
        await page.locator('.page-area .page[data-page="mods"]').waitFor();
        expect(await crash.count()).toBe(0);
    });

    it("logs uncaught script errors and unhandled rejections", async () => {
        const { page, served } = await openPage({ dataFolder: true });

        await page.evaluate(() => {
            setTimeout(() => {
                throw new Error("e2e: thrown from a timer");
            }, 0);
            void Promise.reject(new Error("e2e: rejected and never handled"));
        });

        const lines = () => managerLog(served.folders).split("\n");
        const lineWith = (text: string) => lines().find((line) => line.includes(text));
        await expect
            .poll(() => lineWith("e2e: thrown from a timer"), { timeout: 10_000 })
            .toMatch(/ ERROR tovrin_ui: Script error at .*:\d+:\d+: Error: e2e: thrown from a timer/);
        await expect
            .poll(() => lineWith("e2e: rejected and never handled"), { timeout: 10_000 })
            .toMatch(/ WARN tovrin_ui: Unhandled promise rejection: Error: e2e: rejected and never handled/);
        // The page stays up: a script error is no crash.
        expect(await page.locator(".crash-screen").count()).toBe(0);
    });

    it("shows a failure as one error toast with the log action, and closes it", async () => {
        const { page } = await openPage({
            dataFolder: true,
            settings: (folders) => ({
                customShortcutPath: launcher(folders),
            }),
        });
        const launch = launchButton(page);
        expect(await launch.isEnabled()).toBe(true);

        await launch.click();
        const launchToast = toasts(page).filter({ hasText: "Couldn't launch Vintage Story" });
        await launchToast.waitFor();
        // Announced through the window's one live region, assertively as an error.
        const live = page.locator("[aria-live]");
        expect(await live.count()).toBe(1);
        expect(await live.getAttribute("aria-live")).toBe("assertive");
        expect(await live.textContent()).toContain("Couldn't launch Vintage Story: ");
        expect(await launchToast.locator(".toast__title").textContent()).toBe(
            "Couldn't launch Vintage Story",
        );
        expect(await launchToast.locator(".toast__message").textContent()).not.toBe("");
        const openLog = launchToast.getByRole("button", { name: "Open log" });
        await openLog.waitFor();

        // The same failure again updates the toast that is shown instead of adding one.
        await page.waitForFunction(
            () => !document.querySelector<HTMLButtonElement>(".launch-button")?.disabled,
        );
        await launch.click();
        await page.waitForFunction(
            () => !document.querySelector<HTMLButtonElement>(".launch-button")?.disabled,
        );
        await settle(page);
        expect(await toasts(page).count()).toBe(1);

        // "Open log" runs and takes its toast away; this server has no file manager to open the
        // log with, so that failure is the next error toast, again with the log action.
        await openLog.click();
        await launchToast.waitFor({ state: "detached" });
        const openFailed = toasts(page).filter({ hasText: "Could not open " });
        await openFailed.waitFor();
        await openFailed.getByRole("button", { name: "Open log" }).waitFor();
        expect(await toasts(page).count()).toBe(1);

        await openFailed.getByRole("button", { name: "Close notification" }).click();
        await page.getByRole("region", { name: "Notifications" }).locator(".toast").waitFor({
            state: "detached",
        });
    });

    it("keeps a toast while the pointer is over it and then lets it finish its time", async () => {
        const { page } = await openPage(
            {
                dataFolder: true,
                settings: (folders) => ({
                    customShortcutPath: launcher(folders),
                }),
            },
            { prepare: (page) => page.clock.install() },
        );
        // From here on the page's time moves only when the test moves it.
        await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);

        await launchButton(page).click();
        const toast = toasts(page).first();
        await toast.waitFor();

        // An error toast lasts 10 seconds; 4 of them pass, then the pointer rests on it.
        await page.clock.runFor(4000);
        await toast.hover();
        await page.clock.runFor(60_000);
        await settle(page);
        expect(await toasts(page).count()).toBe(1);

        // Away from it, the 6 seconds left run out (then 180 ms of leaving).
        await page.mouse.move(5, 5);
        await settle(page);
        await page.clock.runFor(5000);
        await settle(page);
        expect(await toasts(page).count()).toBe(1);
        await page.clock.runFor(1200);
        await page.getByRole("region", { name: "Notifications" }).locator(".toast").waitFor({
            state: "detached",
        });
    });

    it("opens the focused element's menu with Shift+F10", async () => {
        const { page } = await openPage(
            { dataFolder: true },
            { context: { permissions: ["clipboard-read", "clipboard-write"] } },
        );

        // The system's own menu never opens: every contextmenu event is cancelled.
        const notCancelled = await page.evaluate(() =>
            document.body.dispatchEvent(
                new MouseEvent("contextmenu", { bubbles: true, cancelable: true }),
            ),
        );
        expect(notCancelled).toBe(false);

        await heading(page).click({ clickCount: 3 });
        const selected = await page.evaluate(() => window.getSelection()?.toString() ?? "");
        expect(selected).toContain("Installed mods");
        const toggle = page.getByRole("button", { name: "Collapse sidebar" });
        await toggle.focus();
        const box = (await toggle.boundingBox())!;

        const menu = page.getByRole("menu", { name: "Selected text" });
        await page.keyboard.press("Shift+F10");
        await menu.waitFor();
        const placed = (await menu.boundingBox())!;
        expect(Math.round(placed.x)).toBe(Math.round(box.x + 8));
        expect(Math.round(placed.y)).toBe(Math.round(box.y + box.height));
        const focusedItem = () => page.evaluate(() => document.activeElement?.textContent ?? null);
        expect(await focusedItem()).toBe("Copy");
        const toggleFocused = () =>
            toggle.evaluate((element) => document.activeElement === element);

        // Escape closes it and gives focus back to the button.
        await page.keyboard.press("Escape");
        await menu.waitFor({ state: "detached" });
        expect(await toggleFocused()).toBe(true);

        // Choosing "Copy" copies the selection, closes the menu and gives focus back.
        await page.keyboard.press("Shift+F10");
        await menu.waitFor();
        await page.keyboard.press("Enter");
        await menu.waitFor({ state: "detached" });
        expect(await toggleFocused()).toBe(true);
        await expect
            .poll(() => page.evaluate(() => navigator.clipboard.readText()))
            .toBe(selected);
    });

    it("keeps the launch button whole and inside the window at the smallest size", async () => {
        const { page } = await openPage(
            { dataFolder: true },
            {
                context: { viewport: { width: 720, height: 600 } },
                prepare: (page) =>
                    changeEnvironment(page, (environment) => {
                        environment.gameVersion = "1.21.6-rc.2";
                        environment.settings.offlineMode = true;
                        environment.settings.activeProfile = "Weekend server with friends";
                        environment.settings.profiles = [
                            {
                                name: "Weekend server with friends",
                                gameDirectory: null,
                                dataDirectory: null,
                                targetGameVersion: null,
                                customShortcutPath: null,
                            },
                        ];
                    }),
            },
        );
        const header = page.locator(".app-header");
        await header.getByText("Vintage Story 1.21.6-rc.2").waitFor({ state: "attached" });
        await header.getByText("Offline").waitFor();
        await header.getByRole("button", { name: "Game profile: Weekend server with friends" }).waitFor();
        await page.locator(".app-header").getByText(/^Tovrin /).waitFor({ state: "attached" });
        // Too narrow for every text: the versions give way whole, the manager's first, and none
        // that is shown is cut to a few letters.
        expect(await header.getByText(/^Tovrin /).isVisible()).toBe(false);
        const cutTexts = await header
            .locator(".app-header__status")
            .evaluateAll((texts) =>
                texts.filter((text) => text.getClientRects().length > 0 && text.scrollWidth > text.clientWidth).map((text) => text.textContent),
            );
        expect(cutTexts).toEqual([]);

        const launch = (await launchButton(page).boundingBox())!;
        expect(launch.x).toBeGreaterThanOrEqual(0);
        expect(launch.y).toBeGreaterThanOrEqual(0);
        expect(launch.x + launch.width).toBeLessThanOrEqual(720);
        expect(launch.y + launch.height).toBeLessThanOrEqual(600);
        // Whole: its text is not cut, and nothing of the header runs over its edge.
        expect(
            await launchButton(page).evaluate((button) => button.scrollWidth <= button.clientWidth),
        ).toBe(true);
        expect(await header.evaluate((bar) => bar.scrollWidth <= bar.clientWidth)).toBe(true);
        const headerBox = (await header.boundingBox())!;
        expect(launch.x + launch.width).toBeLessThanOrEqual(headerBox.x + headerBox.width);
        await keepScreenshot(page, "header-720");

        // The sidebar toggle says whether the sidebar is open, and which element it opens.
        const toggle = page.getByRole("button", { name: "Collapse sidebar" });
        expect(await toggle.getAttribute("aria-expanded")).toBe("true");
        const controlled = (await toggle.getAttribute("aria-controls"))!;
        expect(await page.locator(`#${controlled}`).evaluate((element) => element.tagName)).toBe(
            "ASIDE",
        );
        await toggle.click();
        const expand = page.getByRole("button", { name: "Expand sidebar" });
        expect(await expand.getAttribute("aria-expanded")).toBe("false");
    });

    it("keeps Tab inside an open dialog, with the frame behind it inert", async () => {
        const { page } = await openPage({ dataFolder: true });
        const help = navigation(page).getByRole("button", { name: "Help" });
        await help.click();
        const dialog = page.getByRole("dialog", { name: "Help" });
        await dialog.waitFor();
        const focusInDialog = () =>
            page.evaluate(
                () => !!document.activeElement?.closest("[role='dialog']"),
            );
        expect(await focusInDialog()).toBe(true);
        for (const key of ["Tab", "Tab", "Tab", "Shift+Tab", "Shift+Tab", "Shift+Tab", "Tab"]) {
            await page.keyboard.press(key);
            expect(await focusInDialog()).toBe(true);
        }
        expect(await page.locator(".app-frame").evaluate((frame) => !!frame.closest("[inert]"))).toBe(
            true,
        );
        // Enter acts in the dialog, never on the page behind it.
        expect(await heading(page).textContent()).toBe("Installed mods");
        await dialog.getByRole("button", { name: "Close" }).focus();
        await page.keyboard.press("Enter");
        await dialog.waitFor({ state: "detached" });
        expect(await heading(page).textContent()).toBe("Installed mods");

        // Closed, the frame takes input again and focus is back on the Help button.
        expect(await page.locator(".app-frame").evaluate((frame) => !!frame.closest("[inert]"))).toBe(
            false,
        );
        expect(await help.evaluate((button) => document.activeElement === button)).toBe(true);
    });

    for (const theme of ["dark", "light"] as const) {
        it(`draws a toast's action as a frame button in the ${theme} theme`, async () => {
            const { page } = await openPage({
                dataFolder: true,
                settings: (folders) => ({
                    theme,
                    customShortcutPath: launcher(folders),
                }),
            });
            await launchButton(page).click();
            const action = toasts(page).getByRole("button", { name: "Open log" });
            await action.waitFor();
            await page.waitForFunction(
                () => !document.querySelector<HTMLButtonElement>(".launch-button")?.disabled,
            );
            await page.mouse.move(5, 5);
            const looks = await page.evaluate(() => {
                const reference = document.createElement("button");
                reference.className = "button";
                document.querySelector(".toast__body")!.append(reference);
                const action = document.querySelector(".toast__action")!;
                const pick = (element: Element) => {
                    const style = getComputedStyle(element);
                    return [
                        style.fontFamily,
                        style.fontSize,
                        style.backgroundColor,
                        style.color,
                        style.borderTopColor,
                        style.borderRadius,
                        style.paddingLeft,
                    ];
                };
                const both = { action: pick(action), button: pick(reference) };
                reference.remove();
                return both;
            });
            expect(looks.action).toEqual(looks.button);
            // Pictured once it has finished coming in.
            await toasts(page)
                .first()
                .evaluate((toast) => Promise.all(toast.getAnimations().map((a) => a.finished)));
            await keepScreenshot(page, `toast-${theme}`);
        });
    }

    it("draws the disabled launch button with an edge of its own in every palette", async () => {
        const { page } = await openPage({ dataFolder: true });
        expect(await launchButton(page).isDisabled()).toBe(true);
        for (const theme of ["darkVs", "dark", "light"]) {
            await page.evaluate((theme) => document.documentElement.setAttribute("data-theme", theme), theme);
            const colours = await page.evaluate(() => {
                const button = getComputedStyle(document.querySelector(".launch-button")!);
                const header = getComputedStyle(document.querySelector(".app-header")!);
                return {
                    edge: button.borderTopColor,
                    text: button.color,
                    face: button.backgroundColor,
                    header: header.backgroundColor,
                };
            });
            expect(await contrast(page, colours.edge, colours.header, colours.header)).toBeGreaterThan(2.5);
            expect(await contrast(page, colours.text, colours.face, colours.header)).toBeGreaterThan(4.5);
        }
    });
});
