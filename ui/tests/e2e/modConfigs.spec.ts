// The Mod configs page in chromium against `tovrin-devtool serve` on the fixture home: a number
// saved from the fields keeps the file's key order, its other number texts, two-blank indentation
// and no final line break; "Undo last save" (answered Yes) puts the old text back; a YAML file
// opens as text only; "Edit config…" on the Installed mods page opens the mod's file.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { CONFIG_JSON, CONFIG_YAML } from "./modsFixture";
import { ModsHomeSession } from "./modsHomeSession";
import { keepScreenshot, skipsForMissingPrerequisite, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Mod configs page");

describe.skipIf(skipped)("the Mod configs page", () => {
    const session = new ModsHomeSession();
    afterEach((context) => session.stop(context.task.result?.state === "fail"));

    const openConfigs = (dialogs: unknown[] = []) =>
        session.open({ dialogs, viewport: { width: 1400, height: 900 } });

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
        await expect.poll(() => field.inputValue()).toBe("5");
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
