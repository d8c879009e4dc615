// The page for every player, in chromium against `tovrin-devtool serve` on the layouts home: the
// accessibility checker (axe-core) finds nothing over every page and dialog in each of the four
// palettes (the custom one with a light accent), and the keyboard reaches what the mouse does in
// the mod window (the last disclosure, the full-size screenshot) with the accent ring on every
// control that takes focus.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Locator, Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { FEATURED } from "./browseFixture";
import { cardTitled } from "./cards";
import { LayoutsHome } from "./layoutsHome";
import { skipsForMissingPrerequisite } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of accessibility");

const VIEWPORT = { width: 1280, height: 800 };
/** A custom palette with a light accent, on which light text would not read. */
const CUSTOM_PALETTE = { "--palette-accent-primary": "#e8c46a" };
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

interface Violation {
    id: string;
    help: string;
    nodes: { target: unknown[]; failureSummary?: string }[];
}

/** What axe finds on the page as it is now, one line per element, named by `state`. */
async function violations(page: Page, state: string): Promise<string[]> {
    await page.evaluate(() => document.fonts.ready);
    // Colours are read once what just appeared (a toast, a dialog) has faded in; the long-running
    // ones (a toast's time-out bar) are not waited for.
    await page.evaluate(() =>
        Promise.all(
            document.getAnimations()
                .filter((animation) => {
                    const timing = animation.effect?.getComputedTiming();
                    return typeof timing?.duration === "number" && timing.duration <= 1000 && timing.iterations !== Infinity;
                })
                .map((animation) => animation.finished.catch(() => undefined)),
        ),
    );
    // Evaluated by the browser itself, so the page's script policy doesn't apply to the checker.
    if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axeSource);
    const found = await page.evaluate(async () => {
        const axe = (window as unknown as { axe: { run: (context: Document, options: object) => Promise<{ violations: unknown[] }> } }).axe;
        return (await axe.run(document, { resultTypes: ["violations"] })).violations;
    });
    return (found as Violation[]).flatMap((violation) =>
        violation.nodes.map(
            (node) => `${state}: ${violation.id} (${violation.help}) at ${JSON.stringify(node.target)}: ${node.failureSummary ?? ""}`,
        ),
    );
}

const navigation = (page: Page) => page.getByRole("navigation", { name: "Main navigation" });
const goTo = (page: Page, title: string) => navigation(page).getByRole("button", { name: title }).click();
const closeDialog = async (page: Page) => {
    await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached" });
};
const modRow = (page: Page, name: string) =>
    page.getByRole("grid", { name: "Installed mods" }).getByRole("row").filter({ hasText: name }).first();

/** Every page and dialog, each shown in turn and checked; what was found, by state. */
async function checkEveryState(page: Page): Promise<string[]> {
    const found: string[] = [];
    const check = async (state: string) => found.push(...(await violations(page, state)));

    await modRow(page, "Carts").click();
    await page.getByRole("complementary", { name: "Mod details" }).getByRole("heading", { name: "Carts" }).waitFor();
    await check("installed mods");
    await modRow(page, "Barrels").click({ button: "right" });
    await page.getByRole("menu").waitFor();
    await check("row menu");
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Save current mods…" }).click();
    await page.getByRole("dialog").getByRole("textbox").first().waitFor();
    await check("save dialog");
    await closeDialog(page);
    await page.getByRole("button", { name: "Load a modlist…" }).click();
    await cardTitled(page.getByRole("dialog"), "Survival").waitFor();
    await check("modlist picker");
    await closeDialog(page);

    await goTo(page, "Modlists");
    await cardTitled(page, "Survival").click();
    await page.getByRole("complementary", { name: "Modlist details" }).getByRole("heading", { name: "Survival" }).waitFor();
    await check("modlists");
    await cardTitled(page, "Survival").dblclick();
    await page.getByRole("dialog").getByRole("radio").first().waitFor();
    await check("load modlist dialog");
    await closeDialog(page);
    await cardTitled(page, "Survival").click({ button: "right" });
    await page.getByRole("menuitem", { name: "Change icon…" }).click();
    await page.getByRole("dialog", { name: "Choose an icon" }).waitFor();
    await check("icon picker");
    await closeDialog(page);
    await page.getByRole("button", { name: "New group…" }).click();
    await page.getByRole("dialog").getByRole("textbox").first().waitFor();
    await check("group dialog");
    await closeDialog(page);

    await goTo(page, "Worlds");
    await cardTitled(page.getByRole("region", { name: "Worlds" }), "Fjord").click();
    await page.getByRole("complementary", { name: "World details" }).getByRole("heading", { name: "Fjord" }).waitFor();
    await check("worlds");

    await goTo(page, "Browse the Mod DB");
    await page.locator(`.mod-card[data-mod-id="${FEATURED}"]`).waitFor();
    await check("browse");
    await page.locator(`.mod-card[data-mod-id="${FEATURED}"]`).click();
    const window = page.getByRole("dialog", { name: "Wagon works" });
    await window.locator(".mod-window__description").waitFor();
    await window.getByRole("button", { name: "Screenshot 1 of 2" }).waitFor();
    await check("mod window");
    await window.getByRole("button", { name: "Screenshot 1 of 2" }).click();
    await page.getByRole("dialog", { name: "Wagon works screenshot 1 of 2" }).waitFor();
    await check("screenshot viewer");
    await page.keyboard.press("Escape");
    await closeDialog(page);

    await goTo(page, "Mod configs");
    await page.getByRole("option", { name: /carts\.json/ }).click();
    await page.getByRole("textbox", { name: "Name", exact: true }).waitFor();
    await check("mod configs");

    await goTo(page, "Settings");
    await page.getByRole("heading", { name: "Game and data folders" }).waitFor();
    await check("settings");
    await navigation(page).getByRole("button", { name: "Help" }).click();
    await page.getByRole("dialog").waitFor();
    await check("help");
    await closeDialog(page);
    return found;
}

/** The focus ring of the focused element: its outline's style and colour, and the accent colour. */
function focusRing(page: Page) {
    return page.evaluate(() => {
        const element = document.activeElement as HTMLElement;
        const style = getComputedStyle(element);
        const probe = document.createElement("span");
        probe.style.color = "var(--palette-accent-primary)";
        document.body.append(probe);
        const accent = getComputedStyle(probe).color;
        probe.remove();
        return { style: style.outlineStyle, width: style.outlineWidth, colour: style.outlineColor, accent };
    });
}

/** Tabs until `target` has focus (at most `limit` presses); false when it never did. */
async function tabTo(page: Page, target: Locator, limit = 60): Promise<boolean> {
    for (let press = 0; press < limit; press += 1) {
        if (await target.evaluate((element) => element === document.activeElement)) return true;
        await page.keyboard.press("Tab");
    }
    return target.evaluate((element) => element === document.activeElement);
}

describe.skipIf(skipped)("accessibility", () => {
    const home = new LayoutsHome();
    afterEach((context) => home.close(context.task.result?.state === "fail"));

    for (const theme of ["darkVs", "dark", "light", "custom"]) {
        it(`finds nothing to mend on any page or dialog in the ${theme} palette`, async () => {
            const page = await home.open(VIEWPORT, { settings: { theme, customPalette: CUSTOM_PALETTE } });
            await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe(theme);
            const found = await checkEveryState(page);
            // In full, with the colours and ratios axe measured (the assertion's diff cuts them).
            if (found.length > 0) console.log(found.join("\n"));
            expect(found).toEqual([]);
        });
    }

    it("reaches the mod window's last disclosure and full-size screenshot by keyboard, with the accent ring", async () => {
        const page = await home.open(VIEWPORT);
        await goTo(page, "Browse the Mod DB");
        const card = page.locator(`.mod-card[data-mod-id="${FEATURED}"]`);
        await card.waitFor();
        await card.focus();
        await page.keyboard.press("Enter");
        const window = page.getByRole("dialog", { name: "Wagon works" });
        await window.locator(".mod-window__description").waitFor();

        // Tab goes round the whole window, its last control, "Changes in …", included.
        const changes = window.locator("summary");
        await changes.waitFor();
        expect(await tabTo(page, changes)).toBe(true);
        await page.keyboard.press("Enter");
        expect(await window.locator("details").getAttribute("open")).not.toBeNull();
        await page.keyboard.press("Tab");
        expect(await window.evaluate((box) => box.contains(document.activeElement))).toBe(true);

        // The screenshot opens full size by keyboard, and focus comes back to it afterwards.
        const shot = window.getByRole("button", { name: "Screenshot 1 of 2" });
        expect(await tabTo(page, shot)).toBe(true);
        const ring = await focusRing(page);
        expect(ring).toMatchObject({ style: "solid", width: "2px", colour: ring.accent });
        await page.keyboard.press("Enter");
        await page.getByRole("dialog", { name: "Wagon works screenshot 1 of 2" }).waitFor();
        await page.keyboard.press("Escape");
        await expect.poll(() => shot.evaluate((element) => element === document.activeElement)).toBe(true);
        await closeDialog(page);
        expect(await card.evaluate((element) => element === document.activeElement)).toBe(true);
        expect(await focusRing(page)).toMatchObject({ style: "solid", colour: ring.accent });
    });

    it("draws the accent ring on the pane divider, status tiles, row sizes, column headers and modlist cards", async () => {
        const page = await home.open(VIEWPORT);
        await modRow(page, "Carts").click();
        const controls: [string, Locator][] = [
            ["status tile", page.getByRole("group", { name: "Filter installed mods by status" }).getByRole("button").first()],
            ["row size", page.getByRole("group", { name: "Row size" }).getByRole("button").first()],
            ["column header", page.locator(".table-header__sort", { hasText: "Version" })],
            ["pane divider", page.locator('.page[data-page="mods"]').getByRole("separator", { name: "Resize details pane" })],
        ];
        const rings: Record<string, unknown> = {};
        const ringOf = async (name: string, control: Locator) => {
            // Focused as the keyboard does: Tab onto the control from the one before it.
            await control.evaluate((element) => (element as HTMLElement).focus({ focusVisible: true } as FocusOptions));
            const ring = await focusRing(page);
            rings[name] = { style: ring.style, accent: ring.colour === ring.accent };
        };
        await page.keyboard.press("Tab");
        for (const [name, control] of controls) await ringOf(name, control);
        await goTo(page, "Modlists");
        await ringOf("modlist card", cardTitled(page, "Survival"));
        await goTo(page, "Browse the Mod DB");
        await page.locator(".mod-card").first().waitFor();
        await ringOf("mod card", page.locator(".mod-card").first());
        const wanted = { style: "solid", accent: true };
        expect(rings).toEqual(Object.fromEntries(["status tile", "row size", "column header", "pane divider", "modlist card", "mod card"].map((name) => [name, wanted])));
    });
});
