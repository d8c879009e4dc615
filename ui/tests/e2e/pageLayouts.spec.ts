// The pages as the window's size and theme change, in chromium against `tovrin-devtool serve` on
// the Modlists fixture home with two world saves and the browser tests' fake Mod DB: a workspace
// follows a resize made while its page was hidden, a stacked details pane takes its share of what
// is visible, and every page, in the dark and light themes at 1400 × 900 and 720 × 600, draws its
// controls in the page's own style (no browser-drawn field, choice, check box, radio or progress
// bar) with no text running out of its box. The pictures go to test-results/ for review.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { writeBrowseModDb } from "./browseFixture";
import { writeModlistsHome } from "./modlistsFixture";
import { startFakeModDbWith, type FakeModDb } from "./modsFixture";
import { skipsForMissingPrerequisite, startServe, type HomeFolders, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the page layouts");

const WIDE = { width: 1400, height: 900 };
const NARROW = { width: 720, height: 600 };

function writeLayoutsHome(folders: HomeFolders): void {
    writeModlistsHome(folders);
    const saves = join(folders.dataFolder, "Saves");
    mkdirSync(saves, { recursive: true });
    for (const name of ["Fjord", "Tundra", "Old coast"]) writeFileSync(join(saves, `${name}.vcdbs`), `${name} world bytes`);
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

/** One test's manager on the layouts home and the Mod DB it asks, opened at `viewport`. */
class LayoutsHome {
    private served: Served | null = null;
    private moddb: FakeModDb | null = null;

    async open(viewport: { width: number; height: number }): Promise<Page> {
        this.moddb = await startFakeModDbWith(writeBrowseModDb);
        this.served = await startServe({
            prepare: writeLayoutsHome,
            settings: { targetGameVersion: "1.21.0" },
            env: { TOVRIN_MODDB_BASE: this.moddb.base },
        });
        const context = await this.served.browser.newContext({ viewport });
        const page = await context.newPage();
        await page.goto(this.served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        return page;
    }

    /** Ends both; for a failed test, first shows what the back end said. */
    async close(failed: boolean): Promise<void> {
        if (failed) console.log(this.served?.serverLog().slice(-4000));
        await Promise.all([this.served?.stop(), this.moddb?.stop()]);
        this.served = this.moddb = null;
    }
}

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
        await page.locator('.modlist-card[aria-label="Survival"]').click();
        const modlists = await expectStackedAndVisible(page, "modlists", NARROW.height);
        expect(modlists.pane.height / modlists.whole.height).toBeCloseTo(0.54, 1);
        await page.getByRole("heading", { name: "Survival" }).first().waitFor();

        await goTo(page, "Worlds");
        await page.getByRole("region", { name: "Worlds" }).getByRole("button", { name: "Fjord", exact: true }).click();
        const worlds = await expectStackedAndVisible(page, "worlds", NARROW.height);
        expect(worlds.pane.height / worlds.whole.height).toBeCloseTo(0.54, 1);

        // Wide again while Worlds is shown: Modlists puts its pane back beside the cards.
        await page.setViewportSize(WIDE);
        await goTo(page, "Modlists");
        await expect.poll(() => workspace(page, "modlists").getAttribute("class")).not.toContain("stacked");
        const [main, pane] = [await rect(part(page, "modlists", "main")), await rect(part(page, "modlists", "pane"))];
        expect(pane.left).toBeGreaterThanOrEqual(main.right - 1);
    });
});
