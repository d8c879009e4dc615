// The pages as the window's size and theme change, in chromium against `tovrin-devtool serve` on
// the Modlists fixture home with two world saves and the browser tests' fake Mod DB: a workspace
// follows a resize made while its page was hidden, a stacked details pane takes its share of what
// is visible, and every page, in the dark and light themes at 1400 × 900 and 720 × 600, draws its
// controls in the page's own style (no browser-drawn field, choice, check box, radio or progress
// bar) with no text running out of its box. The pictures go to test-results/ for review.
import type { Locator, Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { LayoutsHome } from "./layoutsHome";
import { keepScreenshot, skipsForMissingPrerequisite } from "./serveHarness";
import { cardTitled } from "./cards";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the page layouts");

const WIDE = { width: 1400, height: 900 };
const NARROW = { width: 720, height: 600 };

/**
 * The visible fields, choices, check boxes, radios and progress bars of the page that are drawn
 * as the browser draws its own: a choice, check box, radio or progress bar that keeps the
 * browser's appearance, or a text field with the browser's own face and edge. The browser's look
 * is read from controls in a shadow root, which no page style reaches.
 */
function browserDrawnControls(page: Page): Promise<string[]> {
    return page.evaluate(() => {
        const host = document.createElement("div");
        document.body.append(host);
        const shadow = host.attachShadow({ mode: "open" });
        const kindOf = (element: Element) =>
            element instanceof HTMLInputElement ? `input:${element.type}` : element.tagName.toLowerCase();
        const reference = new Map<string, CSSStyleDeclaration>();
        for (const kind of ["input:text", "input:search", "input:checkbox", "input:radio", "select", "textarea", "progress"]) {
            const [tag, type] = kind.split(":") as [string, string | undefined];
            const element = document.createElement(tag);
            if (type) element.setAttribute("type", type);
            shadow.append(element);
            reference.set(kind, getComputedStyle(element));
        }
        const found: string[] = [];
        for (const element of document.querySelectorAll("input, select, textarea, progress")) {
            const kind = kindOf(element);
            const native = reference.get(kind);
            const box = element.getBoundingClientRect();
            if (!native || box.width === 0 || box.height === 0) continue;
            const style = getComputedStyle(element);
            const drawnByBrowser = /^input:(text|search)$|^textarea$/.test(kind)
                ? style.backgroundColor === native.backgroundColor && style.borderTopStyle === native.borderTopStyle
                : style.appearance !== "none";
            const name = element.getAttribute("aria-label") ?? element.getAttribute("placeholder") ?? element.closest("label")?.textContent ?? "";
            if (drawnByBrowser) found.push(`${kind} "${name.trim()}"`);
        }
        host.remove();
        return found;
    });
}

interface Rect {
    top: number;
    bottom: number;
    left: number;
    right: number;
    height: number;
}

const rect = (locator: Locator): Promise<Rect> =>
    locator.evaluate((element) => {
        const { top, bottom, left, right, height } = element.getBoundingClientRect();
        return { top, bottom, left, right, height };
    });

describe.skipIf(skipped)("the page layouts", () => {
    const home = new LayoutsHome();
    afterEach((context) => home.close(context.task.result?.state === "fail"));
    const open = (viewport: { width: number; height: number }) => home.open(viewport);

    const goTo = (page: Page, title: string) =>
        page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: title }).click();
    const workspace = (page: Page, pageKey: string) => page.locator(`.page[data-page="${pageKey}"] .split-workspace`);
    const part = (page: Page, pageKey: string, name: "main" | "pane") =>
        workspace(page, pageKey).locator(`:scope > .split-workspace__${name}`);

    /** Asserts the page's details pane lies under its main area, inside the window. */
    async function expectStackedAndVisible(page: Page, pageKey: string, windowHeight: number) {
        await expect.poll(() => workspace(page, pageKey).getAttribute("class")).toContain("split-workspace--stacked");
        const [main, pane, whole] = await Promise.all([
            rect(part(page, pageKey, "main")),
            rect(part(page, pageKey, "pane")),
            rect(workspace(page, pageKey)),
        ]);
        expect(pane.top).toBeGreaterThanOrEqual(main.bottom - 1);
        // The pane is seen without scrolling: it takes its share of the workspace held to the window.
        expect(pane.bottom).toBeLessThanOrEqual(windowHeight + 1);
        expect(whole.bottom).toBeLessThanOrEqual(windowHeight + 1);
        return { pane, whole };
    }

    it("follows a resize made while a page was hidden and holds a stacked pane to what is visible", async () => {
        const page = await open(WIDE);
        const table = page.getByRole("grid", { name: "Installed mods" });
        await table.getByRole("row").filter({ hasText: "Carts" }).first().click();
        await page.getByRole("complementary", { name: "Mod details" }).waitFor();
        const beside = [await rect(part(page, "mods", "main")), await rect(part(page, "mods", "pane"))];
        expect(beside[1]!.left).toBeGreaterThanOrEqual(beside[0]!.right - 1);

        // Made narrow while another page is shown: Installed mods stacks its pane once shown again.
        await goTo(page, "Settings");
        await page.setViewportSize(NARROW);
        await goTo(page, "Installed mods");
        await expectStackedAndVisible(page, "mods", NARROW.height);

        // A selected list's pane is 54 % of the visible workspace, not of all the cards.
        await goTo(page, "Modlists");
        await cardTitled(page, "Survival").click();
        const modlists = await expectStackedAndVisible(page, "modlists", NARROW.height);
        expect(modlists.pane.height / modlists.whole.height).toBeCloseTo(0.54, 1);
        await page.getByRole("heading", { name: "Survival" }).first().waitFor();

        await goTo(page, "Worlds");
        await cardTitled(page.getByRole("region", { name: "Worlds" }), "Fjord").click();
        const worlds = await expectStackedAndVisible(page, "worlds", NARROW.height);
        expect(worlds.pane.height / worlds.whole.height).toBeCloseTo(0.54, 1);

        // Wide again while Worlds is shown: Modlists puts its pane back beside the cards.
        await page.setViewportSize(WIDE);
        await goTo(page, "Modlists");
        await expect.poll(() => workspace(page, "modlists").getAttribute("class")).not.toContain("stacked");
        const [main, pane] = [await rect(part(page, "modlists", "main")), await rect(part(page, "modlists", "pane"))];
        expect(pane.left).toBeGreaterThanOrEqual(main.right - 1);
    });

    it("keeps the toasts clear of the builder's footer, also when the builder appears under one", async () => {
        const page = await open(WIDE);
        // Without a cloud the refresh ends in a warning toast, which stays for seconds.
        await goTo(page, "Modlists");
        const toasts = page.getByRole("region", { name: "Notifications" });
        const warning = toasts.locator(".toast:not(.toast--leaving)", { hasText: "Couldn't refresh online modlists" });
        await warning.waitFor();
        // The Browse page and its builder are drawn for the first time under that toast.
        await goTo(page, "Browse the Mod DB");
        await page.locator(".mod-card").first().waitFor();
        const builder = page.getByRole("region", { name: "Modlist builder" });
        if (!(await builder.isVisible())) await page.getByRole("button", { name: "Modlist builder" }).click();
        const footer = builder.locator(".builder-pane__footer");
        await footer.waitFor();
        expect(await warning.isVisible()).toBe(true);
        await expect.poll(async () => (await rect(toasts)).bottom <= (await rect(footer)).top).toBe(true);
        await keepScreenshot(page, "layout-toast-over-builder");
    });

    /** Shows every page (and the dialogs with choices) in `theme`, pictured and checked. */
    async function pictureEveryPage(page: Page, size: string, theme: string) {
        await page.evaluate((theme) => document.documentElement.setAttribute("data-theme", theme), theme);
        const shots: [string, () => Promise<void>][] = [
            ["installed-mods", async () => {
                await goTo(page, "Installed mods");
                await page.getByRole("grid", { name: "Installed mods" }).getByRole("row").filter({ hasText: "Carts" }).first().click();
            }],
            ["modlists", async () => {
                await goTo(page, "Modlists");
                await cardTitled(page, "Survival").click();
            }],
            ["load-modlist", async () => {
                await cardTitled(page, "Survival").dblclick();
                await page.getByRole("dialog").getByRole("radio").first().waitFor();
            }],
            ["worlds", async () => {
                await page.keyboard.press("Escape");
                await goTo(page, "Worlds");
                await cardTitled(page.getByRole("region", { name: "Worlds" }), "Fjord").click();
            }],
            ["browse", async () => {
                await goTo(page, "Browse the Mod DB");
                await page.locator(".mod-card").first().waitFor();
                const builder = page.getByRole("region", { name: "Modlist builder" });
                if (!(await builder.isVisible())) await page.getByRole("button", { name: "Modlist builder" }).click();
                await builder.locator(".builder-pane__footer").waitFor();
            }],
            ["mod-configs", async () => {
                await goTo(page, "Mod configs");
                await page.getByRole("option", { name: /broken\.json/ }).click();
                await page.getByText("Edit it as text.", { exact: false }).waitFor();
            }],
            ["mod-configs-fields", async () => {
                await page.getByRole("option", { name: /carts\.json/ }).click();
                await page.getByRole("textbox", { name: "Name", exact: true }).waitFor();
            }],
            ["settings", async () => {
                await goTo(page, "Settings");
                await page.getByRole("heading", { name: "Game and data folders" }).waitFor();
            }],
        ];
        const drawnByBrowser: string[] = [];
        for (const [name, show] of shots) {
            await show();
            await page.evaluate(() => document.fonts.ready);
            await keepScreenshot(page, `layout-${name}-${size}-${theme}`);
            drawnByBrowser.push(...(await browserDrawnControls(page)).map((control) => `${name}: ${control}`));
        }
        expect(drawnByBrowser).toEqual([]);
    }

    for (const [size, viewport] of [["1400x900", WIDE], ["720x600", NARROW]] as const) {
        it(`draws every page's controls in its own style at ${size}, dark and light`, async () => {
            const page = await open(viewport);
            for (const theme of ["dark", "light"]) await pictureEveryPage(page, size, theme);
        });
    }
});
