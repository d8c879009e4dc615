// The Mod configs page in chromium against `tovrin-devtool serve` on the fixture home: a number
// saved from the fields keeps the file's key order, its other number texts, two-blank indentation
// and no final line break; "Undo last save" (answered Yes) puts the old text back; a YAML file
// opens as text only; "Edit config…" on the Installed mods page opens the mod's file.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { CONFIG_JSON, CONFIG_YAML, startFakeModDb, writeModsHome, type FakeModDb } from "./modsFixture";
import { keepScreenshot, skipsForMissingPrerequisite, startServe, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Mod configs page");

describe.skipIf(skipped)("the Mod configs page", () => {
    let served: Served | null = null;
    let moddb: FakeModDb | null = null;

    afterEach(async (context) => {
        // A failed test shows what the back end said meanwhile.
        if (context.task.result?.state === "fail") console.log(served?.serverLog().slice(-4000));
        await served?.stop();
        await moddb?.stop();
        served = null;
        moddb = null;
    });

    async function openConfigs(dialogs: unknown[] = []) {
        moddb = await startFakeModDb();
        served = await startServe({ prepare: writeModsHome, dialogs, env: { TOVRIN_MODDB_BASE: moddb.base } });
        const context = await served.browser.newContext({ viewport: { width: 1400, height: 900 } });
        const page = await context.newPage();
        await page.goto(served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        // The first Mod DB refresh has answered.
        await page.getByRole("button", { name: "Manage updates (3)" }).waitFor();
        return { page, served };
    }

    const navigation = (page: Page) => page.getByRole("navigation", { name: "Main navigation" });
    const configFile = (served: Served, name: string) => join(served.folders.dataFolder, "ModConfig", name);

    it("saves a number from the fields keeping the file's shape, and undoes the save", async () => {
        const { page, served } = await openConfigs([true]);
        await navigation(page).getByRole("button", { name: "Mod configs" }).click();
        await page.getByRole("option", { name: /carts\.json/ }).click();
        const field = page.getByRole("textbox", { name: "A", exact: true });
        await field.waitFor();
        await field.focus();
        await page.keyboard.press("ArrowUp");
        await page.getByText("1 unsaved change").waitFor();
        await page.getByRole("button", { name: "Save", exact: true }).click();
        await expect.poll(() => readFileSync(configFile(served, "carts.json"), "utf8")).toBe('{\n  "b": 1.50,\n  "a": 6\n}');
        await page
            .getByRole("region", { name: "Notifications" })
            .locator(".toast:not(.toast--leaving)", { hasText: "Saved. Applies next time the world loads." })
            .waitFor();
        await keepScreenshot(page, "mod-configs-fields");

        await page.getByRole("button", { name: "Undo last save" }).click();
        await expect.poll(() => readFileSync(configFile(served, "carts.json"), "utf8")).toBe(CONFIG_JSON);
        expect(served.serverLog()).toContain("Put back the version from before your last save?");
        expect(await field.inputValue()).toBe("5");
    });

    it("opens a YAML file as text only", async () => {
        const { page, served } = await openConfigs();
        await navigation(page).getByRole("button", { name: "Mod configs" }).click();
        await page.getByRole("option", { name: /barrels\.yaml/ }).click();
        const text = page.getByRole("textbox", { name: "File contents" });
        await text.waitFor();
        expect(await text.inputValue()).toBe(CONFIG_YAML);
        expect(await page.getByRole("group", { name: "View" }).count()).toBe(0);
        expect(readFileSync(configFile(served, "barrels.yaml"), "utf8")).toBe(CONFIG_YAML);
    });

    it("opens the mod's file from Edit config… on the Installed mods page", async () => {
        const { page } = await openConfigs();
        const cartsRow = page
            .getByRole("grid", { name: "Installed mods" })
            .getByRole("row")
            .filter({ has: page.locator(".mod-cell__title", { hasText: /^Carts$/ }) });
        await cartsRow.click({ button: "right" });
        await page.getByRole("menuitem", { name: "Edit config…" }).click();
        await page.getByRole("textbox", { name: "B", exact: true }).waitFor();
        expect(await page.getByRole("searchbox", { name: "Filter by file or mod" }).inputValue()).toBe("carts");
    });
});
