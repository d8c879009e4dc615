// The Mod DB browser and the mod window in chromium against `tovrin-devtool serve` and the fake
// Mod DB of browseFixture.ts: one query for quick typing, "Show more" and a sort change, the
// query kept over a reload, the letter for a null thumbnail, the sanitised description with links
// that never navigate, and an install with its progress; the mod window as a modal dialog (focus
// kept inside, the page inert, focus back to the card) and a screenshot that is not a picture.
// Calls are read from serve's command log.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { DESCRIPTION, FEATURED, NO_THUMBNAIL, writeBrowseModDb, ZIP_SCREENSHOT } from "./browseFixture";
import { startFakeModDbWith, type FakeModDb } from "./modsFixture";
import { keepScreenshot, skipsForMissingPrerequisite, startServe, waitForLiveFrame, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Mod DB browser");

describe.skipIf(skipped)("the Mod DB browser", () => {
    let served: Served | null = null;
    let moddb: FakeModDb | null = null;

    afterEach(async () => {
        await served?.stop();
        await moddb?.stop();
        served = null;
        moddb = null;
    });

    async function openBrowser() {
        moddb = await startFakeModDbWith(writeBrowseModDb);
        served = await startServe({
            dataFolder: true,
            settings: { targetGameVersion: "1.21.0", verboseLogging: true },
            env: { TOVRIN_MODDB_BASE: moddb.base },
        });
        const context = await served.browser.newContext({ viewport: { width: 1500, height: 950 } });
        const page = await context.newPage();
        await page.goto(served.url);
        await showBrowser(page);
        return { page, served, moddb };
    }

    async function showBrowser(page: Page) {
        await waitForLiveFrame(page);
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Browse the Mod DB" }).click();
        await cards(page).first().waitFor();
    }

    const cards = (page: Page) => page.locator(".mod-card");
    const card = (page: Page, modId: string) => page.locator(`.mod-card[data-mod-id="${modId}"]`);
    const browseCalls = (served: Served) =>
        served
            .serverLog()
            .split("\n")
            .filter((line) => line.includes("Command browse_mods"));

    it("sends one query for quick typing, pages by 60, and keeps the query over a reload", async () => {
        const { page, served } = await openBrowser();
        expect(await cards(page).count()).toBe(60);
        const before = browseCalls(served).length;
        await page.getByRole("searchbox", { name: "Search the Mod DB" }).pressSequentially("carry", { delay: 30 });
        await expect.poll(() => cards(page).count()).toBe(1);
        const typed = browseCalls(served).slice(before);
        expect(typed).toHaveLength(1);
        expect(typed[0]).toContain('"text":"<5 characters>"');

        await page.getByRole("searchbox", { name: "Search the Mod DB" }).fill("");
        await expect.poll(() => cards(page).count()).toBe(60);
        await page.getByRole("button", { name: /^Show more \(60 left\)$/ }).click();
        await expect.poll(() => cards(page).count()).toBe(120);
        expect(browseCalls(served).at(-1)).toContain('"limit":120');
        await page.getByLabel("Sort by").selectOption("name");
        await expect.poll(() => browseCalls(served).at(-1)).toContain('"sort":"name"');
        expect(browseCalls(served).at(-1)).toContain('"limit":60');

        await page.getByRole("searchbox", { name: "Search the Mod DB" }).fill("number 1");
        await expect.poll(() => cards(page).first().getAttribute("data-mod-id")).toBe("mod10");
        await page.reload();
        await showBrowser(page);
        expect(await page.getByLabel("Sort by").inputValue()).toBe("name");
        expect(await page.getByRole("searchbox", { name: "Search the Mod DB" }).inputValue()).toBe("number 1");
        expect(await page.locator(".page-heading__info").textContent()).toMatch(/ mods · list from /);
    });

    it("shows the letter for a thumbnail answer of null, and the thumbnail otherwise", async () => {
        const { page } = await openBrowser();
        await expect.poll(() => card(page, NO_THUMBNAIL).locator(".mod-picture--letter").textContent()).toBe("L");
        const picture = card(page, FEATURED).locator("img.mod-picture");
        await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(4);
        await keepScreenshot(page, "browse-cards");
    });

    it("shows the sanitised description, opens web links in the browser only, and installs", async () => {
        const { page, served } = await openBrowser();
        await card(page, FEATURED).click();
        const window = page.getByRole("dialog", { name: "Wagon works" });
        const description = window.locator(".mod-window__description");
        await description.waitFor();
        expect(DESCRIPTION).toContain("<script>");
        expect(await description.locator("script, iframe, form, input, button, [class], [id]").count()).toBe(0);
        const styleOf = (name: string) => description.locator(`[data-case="${name}"]`).getAttribute("style");
        expect(await styleOf("grid")).toBe("width: 50%");
        expect(await styleOf("flex")).toBe("display: flex; margin-top: 4px");
        expect(await styleOf("pair")).toBe("color: red; background-color: black");
        expect(await styleOf("alone")).toBeNull();
        expect(await page.evaluate(() => (window as unknown as { __descriptionRan?: boolean }).__descriptionRan)).toBeUndefined();
        // Event handler attributes go, whatever element carries them; the elements stay.
        expect(DESCRIPTION).toMatch(/onerror=.*onclick=/s);
        const handlers = await description.evaluate((root) =>
            [...root.querySelectorAll("*")].flatMap((node) =>
                [...node.attributes].filter((attribute) => /^on/i.test(attribute.name)).map((attribute) => attribute.name),
            ),
        );
        expect(handlers).toEqual([]);
        await description.locator('[data-case="failing"]').waitFor({ state: "attached" });
        // A picture without a text of its own is decoration to assistive technology.
        expect(await description.locator('[data-case="untitled"]').getAttribute("alt")).toBe("");
        await description.locator('[data-case="clickable"]').click();
        expect(await page.evaluate(() => (window as unknown as { __handlerRan?: boolean }).__handlerRan)).toBeUndefined();

        const pagesBefore = page.context().pages().length;
        const url = page.url();
        await description.locator('[data-case="web"]').click();
        await description.locator('[data-case="web"]').click({ button: "middle" });
        await description.locator('[data-case="script"]').click();
        await description.locator('[data-case="file"]').click();
        await expect.poll(() => served.serverLog().split("\n").filter((line) => line.includes("Command open_url")).length).toBe(2);
        expect(served.serverLog()).toContain('"url":"https://example.org/wiki"');
        expect(served.serverLog()).not.toContain("javascript:alert");
        expect(page.context().pages()).toHaveLength(pagesBefore);
        expect(page.url()).toBe(url);

        // Two screenshots from the fake itself; the viewer closes alone on Escape.
        const hero = window.getByRole("img", { name: "Screenshot 1 of 2" });
        await expect.poll(() => hero.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(4);
        await hero.click();
        await page.getByRole("dialog", { name: "Wagon works screenshot 1 of 2" }).waitFor();
        await page.keyboard.press("ArrowRight");
        await page.getByRole("dialog", { name: "Wagon works screenshot 2 of 2" }).waitFor();
        await page.keyboard.press("Escape");
        await expect.poll(() => page.getByRole("dialog", { name: /screenshot/ }).count()).toBe(0);
        expect(await window.isVisible()).toBe(true);

        await window.getByLabel("Version").selectOption("1.3.0");
        await window.getByText("1.3.0 is tagged for 1.20.12, not your target game version.").waitFor();
        expect(await window.getByRole("button", { name: "Install 1.3.0" }).getAttribute("title")).toBe("Not tagged for your game version");
        await window.getByLabel("Version").selectOption("");
        await keepScreenshot(page, "browse-mod-window");
        await window.getByRole("button", { name: "Install 1.2.0" }).click();
        await window.getByRole("button", { name: "Installed" }).waitFor();
        const mods = join(served.folders.dataFolder, "Mods");
        expect(existsSync(mods) && readdirSync(mods).some((name) => name.includes(FEATURED))).toBe(true);
        await page.keyboard.press("Escape");
        await expect.poll(() => window.count()).toBe(0);
        await expect.poll(() => card(page, FEATURED).locator(".badge--installed").count()).toBe(1);
        // Installed is a fact, drawn as text, not in the warning colour of the release notes.
        await card(page, FEATURED).click();
        const fact = window.getByText("Already installed.");
        await fact.waitFor();
        const colour = (css: string) => fact.evaluate((element, value) => {
            const probe = document.createElement("span");
            probe.style.color = value;
            element.append(probe);
            const shown = getComputedStyle(probe).color;
            probe.remove();
            return shown;
        }, css);
        expect(await fact.evaluate((element) => getComputedStyle(element).color)).toBe(await colour("var(--palette-text-primary)"));
    });

    it("opens the mod window as a modal dialog that keeps focus, leaves the page inert and gives focus back to the card", async () => {
        const { page } = await openBrowser();
        await card(page, "mod5").focus();
        await page.keyboard.press("Enter");
        const window = page.getByRole("dialog", { name: "Mod number 5" });
        await window.waitFor();
        expect(await page.evaluate(() => document.getElementById("root")!.inert)).toBe(true);
        // Tab and Shift+Tab go round the window's own controls, never into the sidebar behind.
        for (const key of [...Array(12).fill("Tab"), ...Array(12).fill("Shift+Tab")]) {
            await page.keyboard.press(key);
            expect(await window.evaluate((box) => box.contains(document.activeElement))).toBe(true);
        }
        await page.keyboard.press("Escape");
        await expect.poll(() => window.count()).toBe(0);
        expect(await page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.modId)).toBe("mod5");
        expect(await page.evaluate(() => document.getElementById("root")!.inert)).toBe(false);

        // A press on the backdrop closes it too, and focus goes back to the card that opened it.
        await card(page, FEATURED).click();
        await page.getByRole("dialog", { name: "Wagon works" }).waitFor();
        await page.mouse.click(4, 4);
        await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
        expect(await page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.modId)).toBe(FEATURED);
    });

    it("shows the card's picture, not a broken image, for a screenshot that is not a picture", async () => {
        const { page } = await openBrowser();
        await card(page, ZIP_SCREENSHOT).click();
        const window = page.getByRole("dialog", { name: "Zip shots" });
        const hero = window.locator(".mod-window__hero");
        await window.getByText("1 / 2").waitFor();
        await expect.poll(() => hero.locator(".mod-picture--letter, .mod-window__hero-letter").textContent()).toBe("Z");
        const broken = () => hero.locator("img").evaluateAll((images: HTMLImageElement[]) => images.filter((img) => img.complete && img.naturalWidth === 0).length);
        expect(await broken()).toBe(0);
        // The next screenshot is a picture, and shows.
        await window.getByRole("button", { name: "Next screenshot" }).click();
        const shot = window.getByRole("img", { name: "Screenshot 2 of 2" });
        await expect.poll(() => shot.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(4);
        // In the full-size viewer the zip one is the letter too.
        await shot.click();
        await page.keyboard.press("ArrowLeft");
        const viewer = page.getByRole("dialog", { name: "Zip shots screenshot 1 of 2" });
        await expect.poll(() => viewer.locator(".screenshot-viewer__letter").textContent()).toBe("Z");
        expect(await viewer.locator("img").count()).toBe(0);
        await keepScreenshot(page, "browse-mod-window-zip-screenshot");
    });

    async function openBuilder(page: Page) {
        const pane = page.getByRole("region", { name: "Modlist builder" });
        if (!(await pane.isVisible())) await page.getByRole("button", { name: "Modlist builder" }).click();
        await pane.waitFor();
        return pane;
    }

    async function dragCardIntoBuilder(page: Page, modId: string) {
        const pane = page.getByRole("region", { name: "Modlist builder" });
        const from = (await card(page, modId).boundingBox())!;
        const to = (await pane.boundingBox())!;
        await page.mouse.move(from.x + 40, from.y + 40);
        await page.mouse.down();
        await page.mouse.move(from.x + 60, from.y + 60, { steps: 4 });
        await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 8 });
        await page.mouse.up();
    }

    it("takes a card dragged into the builder, keeps it over a reload, and opens no window for the drag", async () => {
        const { page } = await openBrowser();
        const pane = await openBuilder(page);
        await dragCardIntoBuilder(page, "carrycapacity");
        const rows = pane.getByRole("grid", { name: "Mods in the modlist" }).locator(".mod-table__row");
        await expect.poll(() => rows.count()).toBe(1);
        expect(await page.getByRole("dialog").count()).toBe(0);
        await expect.poll(() => card(page, "carrycapacity").locator(".badge--in-list").count()).toBe(1);
        await keepScreenshot(page, "browse-builder");
        await page.reload();
        await showBrowser(page);
        await expect.poll(() => rows.count()).toBe(1);
        expect(await rows.first().textContent()).toContain("Carry capacity");

        // Dragged back onto the pane it stays; dropped over the cards it goes.
        const dragRowTo = async (x: number, y: number) => {
            const row = (await rows.first().boundingBox())!;
            await page.mouse.move(row.x + 20, row.y + 10);
            await page.mouse.down();
            await page.mouse.move(row.x + 40, row.y + 30, { steps: 4 });
            await page.mouse.move(x, y, { steps: 8 });
            await page.mouse.up();
        };
        const paneBox = (await pane.boundingBox())!;
        await dragRowTo(paneBox.x + paneBox.width / 2, paneBox.y + 300);
        expect(await rows.count()).toBe(1);
        const cardBox = (await card(page, "mod5").boundingBox())!;
        await dragRowTo(cardBox.x + 50, cardBox.y + 50);
        await expect.poll(() => rows.count()).toBe(0);
        expect(await page.getByRole("dialog").count()).toBe(0);
    });

    it("saves the built list under Modlists/ with its toast, then edits it as a saved list", async () => {
        const { page, served } = await openBrowser();
        const pane = await openBuilder(page);
        await dragCardIntoBuilder(page, "carrycapacity");
        await dragCardIntoBuilder(page, FEATURED);
        const rows = pane.locator(".mod-table__row");
        await expect.poll(() => rows.count()).toBe(2);
        const save = pane.getByRole("button", { name: "Save modlist" });
        expect(await save.getAttribute("title")).toBe("Name the modlist");
        expect(await save.isDisabled()).toBe(true);
        await pane.getByLabel("Name for the new modlist").fill("Hauling kit");
        await save.click();
        await page.getByRole("region", { name: "Notifications" }).getByText("Saved “Hauling kit”.").waitFor();
        const folder = join(served.folders.managerFolder, "Modlists");
        const files = readdirSync(folder);
        expect(files).toHaveLength(1);
        const saved = readFileSync(join(folder, files[0]!), "utf8");
        expect(saved).toContain("Hauling kit");
        expect(saved).toContain("carrycapacity");
        // Now a saved list: chosen in "Modlist to edit", nothing to save until it changes.
        expect(await pane.getByLabel("Modlist to edit").locator("option:checked").textContent()).toBe("Hauling kit");
        expect(await pane.getByRole("button", { name: "Save changes" }).isDisabled()).toBe(true);
        await keepScreenshot(page, "browse-builder-saved");

        // Removing a mod is a change; starting a new list then asks first, inline.
        await rows.first().click();
        await page.keyboard.press("Delete");
        await expect.poll(() => rows.count()).toBe(1);
        expect(await pane.textContent()).toContain("1 mod · unsaved changes");
        await pane.getByLabel("Modlist to edit").selectOption({ label: "New modlist" });
        await pane.getByText("Discard your changes and start a new list?").waitFor();
        await pane.getByRole("button", { name: "Keep editing" }).click();
        expect(await rows.count()).toBe(1);
        await pane.getByLabel("Modlist to edit").selectOption({ label: "New modlist" });
        await pane.getByRole("button", { name: "Discard" }).click();
        await expect.poll(() => rows.count()).toBe(0);
        // Opening the saved list again shows both of its mods with their versions.
        await pane.getByLabel("Modlist to edit").selectOption({ label: "Hauling kit" });
        await expect.poll(() => rows.count()).toBe(2);
        await expect.poll(() => pane.locator(".mod-table__cell--library").allTextContents()).not.toContain("…");
    });

    it("marks a favourite from the card menu, and the Favourites filter shows only it", async () => {
        const { page } = await openBrowser();
        await card(page, "mod5").click({ button: "right" });
        const menu = page.getByRole("menu", { name: "Actions for Mod number 5" });
        await menu.getByRole("menuitem", { name: "Add to favourites" }).click();
        await expect.poll(() => card(page, "mod5").getByLabel("Favourite").count()).toBe(1);
        await page.getByLabel("Favourites").check();
        await expect.poll(() => cards(page).count()).toBe(1);
        expect(await cards(page).first().getAttribute("data-mod-id")).toBe("mod5");
    });
});
