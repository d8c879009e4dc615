// The Installed mods page in chromium against `tovrin-devtool serve` and the fake Mod DB, on the
// fixture home of modsFixture.ts: the statuses and icons, a switch that changes only the game's
// disabled mods, deleting a selection that a filter hides in part, the update dialog with its
// progress labels and report, an install that ends while another page is shown, fixing a missing
// dependency, a mod copied in while another page is shown, the table used from the keyboard, and
// its columns and rows at 1400x900 (Status reached without scrolling sideways, the first row kept in
// view when the row size changes). Pictures go to test-results/.
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { CLIENT_SETTINGS, FIXTURE_MODS, modZip } from "./modsFixture";
import { ModsHomeSession } from "./modsHomeSession";
import { keepScreenshot, skipsForMissingPrerequisite, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Installed mods page");

describe.skipIf(skipped)("the Installed mods page", () => {
    const session = new ModsHomeSession();
    afterEach((context) => session.stop(context.task.result?.state === "fail"));

    const openMods = (options: { dialogs?: unknown[]; downloadDelayMs?: number; width?: number; height?: number } = {}) =>
        session.open({ ...options, viewport: { width: options.width ?? 1500, height: options.height ?? 950 } });

    const table = (page: Page) => page.getByRole("grid", { name: "Installed mods" });
    const row = (page: Page, name: string) =>
        table(page).getByRole("row").filter({ has: page.locator(".mod-cell__title", { hasText: new RegExp(`^${name}$`) }) });
    const modsFolder = (served: Served) => join(served.folders.dataFolder, "Mods");
    const toasts = (page: Page) =>
        page.getByRole("region", { name: "Notifications" }).locator(".toast:not(.toast--leaving)");

    it("shows each mod's status, its icon, and the incomplete Mod DB check", async () => {
        // Wide enough for every column, small rows and the problems first for the picture.
        const { page } = await openMods({ width: 1900 });
        await page.getByRole("button", { name: "Small rows" }).click();
        await table(page).getByRole("button", { name: "Status" }).click();
        const statusOf = (name: string) => row(page, name).first().locator(".mod-cell--status");
        // The first copy loads; the second is the duplicate.
        await expect.poll(async () => (await row(page, "Dupe").locator(".mod-cell--status").allTextContents()).sort()).toEqual(["Active", "Duplicate"]);
        expect(await statusOf("Wagons").textContent()).toBe("Missing dependency");
        expect(await statusOf("Barrels").textContent()).toBe("Disabled");
        expect(await statusOf("Carts").textContent()).toBe("Active");
        const statuses = await table(page).locator(".mod-cell--status").allTextContents();
        expect(statuses).toContain("Can't read");
        expect(statuses.filter((text) => text === "Not manageable")).toHaveLength(2);
        // The loose .cs and the .dll mod can't be switched.
        for (const file of [FIXTURE_MODS.script, FIXTURE_MODS.assembly]) {
            const codeRow = table(page).locator(`[data-key$="/${file}"]`);
            await expect.poll(() => codeRow.getByRole("switch").isDisabled()).toBe(true);
        }
        // The icons come through the page's own icon addresses, mapped onto serve's icon route.
        const icon = row(page, "Carts").locator("img.mod-icon");
        await expect.poll(() => icon.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(4);
        expect(await row(page, "Wagons").locator(".mod-icon--letter").textContent()).toBe("W");
        // The lookup of one mod failed: the check is reported as incomplete.
        const warning = toasts(page).filter({ hasText: "Mod DB check incomplete" });
        await warning.waitFor();
        expect(await warning.textContent()).toContain("Some mods couldn't be checked:");
        await keepScreenshot(page, "installed-mods-statuses");
    });

    it("switches a mod by changing only the disabled mods of clientsettings.json", async () => {
        const { page, served } = await openMods();
        const settingsFile = join(served.folders.dataFolder, "clientsettings.json");
        await row(page, "Carts").getByRole("switch", { name: "Disable Carts" }).click();
        await expect.poll(() => served.serverLog(), { timeout: 10_000 }).toContain("Turned off 1 mod(s): carts 1.0.0");
        const sent = /Command set_mods_active (\{.*\})/.exec(served.serverLog());
        expect(JSON.parse(sent![1]!)).toEqual({ keys: [join(modsFolder(served), FIXTURE_MODS.carts)], active: false });
        await expect.poll(() => JSON.parse(readFileSync(settingsFile, "utf8")).stringListSettings.disabledMods).toEqual(
            expect.arrayContaining(["barrels@1.0.0", expect.stringMatching(/^carts/)]),
        );
        const written = JSON.parse(readFileSync(settingsFile, "utf8"));
        const { disabledMods: _ignored, ...otherLists } = written.stringListSettings;
        expect({ ...written, stringListSettings: otherLists }).toEqual({
            ...CLIENT_SETTINGS,
            stringListSettings: {},
        });
        await expect.poll(() => row(page, "Carts").getAttribute("data-status")).toBe("disabled");
        // The click on the switch selected nothing.
        expect(await row(page, "Carts").getAttribute("aria-selected")).toBe("false");
    });

    it("asks to move every selected mod to the trash, also those a search hides", async () => {
        const { page, served } = await openMods({ dialogs: [true] });
        await row(page, "Carts").click();
        await row(page, "Lanterns").click({ modifiers: ["Control"] });
        await row(page, "Barrels").click({ modifiers: ["Control"] });
        expect(await page.getByRole("complementary", { name: "Mod details" }).getByRole("heading").first().textContent()).toBe(
            "3 mods selected",
        );
        await page.getByRole("searchbox", { name: "Search installed mods" }).fill("lanterns");
        await expect.poll(() => table(page).locator(".mod-row").count()).toBe(1);
        // Delete typed into the search field deletes nothing.
        await page.keyboard.press("Delete");
        await table(page).focus();
        await page.keyboard.press("Delete");
        await expect.poll(() => readdirSync(modsFolder(served)).filter((name) => /^(carts|lanterns|barrels)\.zip$/.test(name))).toEqual([]);
        expect(served.serverLog()).toContain("Move 3 mods to the Trash?");
        // What the page sent: one call with the three keys, the hidden ones too.
        const sent = /Command delete_mods (\{.*\})/.exec(served.serverLog());
        expect(JSON.parse(sent![1]!).keys.map((key: string) => key.split("/").pop()).sort()).toEqual([
            "barrels.zip",
            "carts.zip",
            "lanterns.zip",
        ]);
        const trash = join(served.folders.home, ".local/share/Trash/files");
        expect(readdirSync(trash).sort()).toEqual(["barrels.zip", "carts.zip", "lanterns.zip"]);
    });

    it("updates three mods with progress labels and ends with the report", async () => {
        const { page } = await openMods({ downloadDelayMs: 1500 });
        await page.getByRole("button", { name: "Manage updates (3)" }).click();
        const dialog = page.getByRole("dialog", { name: "Update 3 mods" });
        await dialog.waitFor();
        await dialog.getByRole("button", { name: "Update 3 mods" }).click();
        await keepScreenshot(page, "installed-mods-update-started");
        await dialog.locator(".update-dialog__progress").first().waitFor();
        expect(await dialog.locator(".update-dialog__progress").allTextContents()).toEqual(
            expect.arrayContaining([expect.stringMatching(/^(Waiting…|Downloading.*|Installing…)$/)]),
        );
        await keepScreenshot(page, "installed-mods-updating");
        const reported = page.getByRole("dialog", { name: "Updated 2 of 3 mods" });
        await reported.waitFor({ timeout: 60_000 });
        expect(await reported.locator(".update-dialog__done").count()).toBe(2);
        expect(await reported.locator(".update-dialog__failed").count()).toBe(1);
        await reported.getByRole("button", { name: "Close" }).click();
        await expect.poll(() => table(page).locator(".mod-cell__progress").count()).toBe(0);
        expect(await row(page, "Carts").locator(".mod-cell--version").textContent()).toBe("1.1.0");
    });

    it("leaves no progress label behind when an install ends while another page is shown", async () => {
        const { page, served } = await openMods({ downloadDelayMs: 2500 });
        await row(page, "Barrels").click();
        const details = page.getByRole("complementary", { name: "Mod details" });
        const versions = details.getByRole("combobox", { name: "Other versions" });
        await versions.selectOption("1.1.0");
        await details.getByRole("button", { name: "Install", exact: true }).click();
        await row(page, "Barrels").locator(".mod-cell__progress").waitFor();
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Worlds" }).click();
        await expect
            .poll(() => existsSync(join(modsFolder(served), "barrels-1.1.0.zip")) || existsSync(join(modsFolder(served), "barrels.zip")) && readFileSync(join(modsFolder(served), "barrels.zip")).includes("1.1.0"), { timeout: 30_000 })
            .toBe(true);
        await expect.poll(() => served.serverLog().includes("update_mods"), { timeout: 30_000 }).toBe(true);
        await page.waitForTimeout(500);
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Installed mods" }).click();
        await expect.poll(() => row(page, "Barrels").locator(".mod-cell--version").textContent()).toBe("1.1.0");
        expect(await table(page).locator(".mod-cell__progress").count()).toBe(0);
    });

    it("fixes a missing dependency by installing it", async () => {
        const { page, served } = await openMods();
        await row(page, "Wagons").click();
        const details = page.getByRole("complementary", { name: "Mod details" });
        expect(await details.getByRole("alert").textContent()).toContain("It needs wheellib 1.0.0 or newer.");
        await details.getByRole("button", { name: "Fix dependencies" }).click();
        await details.getByText("Installed wheellib 1.0.0").waitFor({ timeout: 30_000 });
        expect(readdirSync(modsFolder(served)).some((name) => name.startsWith("wheellib"))).toBe(true);
        await expect.poll(() => row(page, "Wagons").locator(".mod-cell--status").textContent()).toBe("Active");
        await keepScreenshot(page, "installed-mods-fixed");
    });

    it("lists a mod copied into Mods while another page is shown", async () => {
        const { page, served } = await openMods();
        const navigation = page.getByRole("navigation", { name: "Main navigation" });
        await navigation.getByRole("button", { name: "Browse the Mod DB" }).click();
        writeFileSync(join(modsFolder(served), "saddles.zip"), modZip({ modid: "saddles", name: "Saddles", version: "1.0.0" }));
        // The watcher's quiet time passes, and the change arrives while Browse is shown.
        await page.waitForTimeout(1500);
        await navigation.getByRole("button", { name: "Installed mods" }).click();
        await row(page, "Saddles").waitFor();
    });

    /** The focused element's row key and name, or nulls when focus is elsewhere. */
    const focusedRow = (page: Page) =>
        page.evaluate(() => {
            const active = document.activeElement as HTMLElement | null;
            const row = active?.closest<HTMLElement>("[data-row-key]");
            return row && row === active ? row.querySelector(".mod-cell__title")?.textContent ?? null : null;
        });
    const rowNames = (page: Page) => table(page).locator(".mod-cell__title").allTextContents();

    it("is used from the keyboard: one row takes focus, moves, selects, opens its details and its menu", async () => {
        const { page } = await openMods();
        const details = page.getByRole("complementary", { name: "Mod details" });
        const names = await rowNames(page);
        // Focusing the table hands focus to its first row; the arrows, Home and End move it.
        await table(page).focus();
        expect(await focusedRow(page)).toBe(names[0]);
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("ArrowDown");
        expect(await focusedRow(page)).toBe(names[2]);
        await page.keyboard.press("End");
        expect(await focusedRow(page)).toBe(names.at(-1));
        await page.keyboard.press("Home");
        expect(await focusedRow(page)).toBe(names[0]);
        await page.keyboard.press("ArrowUp");
        expect(await focusedRow(page)).toBe(names[0]);
        // Only the focused row is a tab stop of the table.
        expect(await table(page).locator('[role="row"][tabindex="0"]').count()).toBe(1);

        // Space selects as a click does: alone, Shift for a range, Ctrl to toggle.
        await page.keyboard.press("Space");
        await expect.poll(() => details.getByRole("heading").first().textContent()).toBe(names[0]);
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Shift+Space");
        await expect.poll(() => details.getByRole("heading").first().textContent()).toBe("3 mods selected");
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Control+Space");
        await expect.poll(() => details.getByRole("heading").first().textContent()).toBe("4 mods selected");
        await page.keyboard.press("Control+Space");
        await expect.poll(() => details.getByRole("heading").first().textContent()).toBe("3 mods selected");
        expect(await page.evaluate(() => window.scrollY)).toBe(0);

        // The menu keys open the focused row's menu; Escape gives focus back to the row.
        await page.keyboard.press("ArrowUp");
        await page.keyboard.press("Shift+F10");
        const menu = page.getByRole("menu", { name: "Selected mod actions" });
        await menu.waitFor();
        await page.keyboard.press("Escape");
        await menu.waitFor({ state: "detached" });
        expect(await focusedRow(page)).toBe(names[2]);

        // Tab reaches the focused row's own controls, then leaves the table.
        await page.keyboard.press("Tab");
        expect(await page.evaluate(() => document.activeElement?.closest("[data-row-key]")?.querySelector(".mod-cell__title")?.textContent)).toBe(names[2]);
        for (let step = 0; step < 3 && (await page.evaluate(() => !!document.activeElement?.closest('[role="grid"]'))); step += 1) {
            await page.keyboard.press("Tab");
        }
        expect(await page.evaluate(() => !!document.activeElement?.closest('[role="grid"]'))).toBe(false);

        // Enter shows one mod's details and takes the keyboard there, as far as "Fix dependencies".
        await table(page).focus();
        for (let step = 0; step < names.length && (await focusedRow(page)) !== "Wagons"; step += 1) await page.keyboard.press("ArrowDown");
        await page.keyboard.press("ContextMenu");
        await page.getByRole("menu", { name: "Actions for Wagons" }).waitFor();
        await page.keyboard.press("Escape");
        await page.keyboard.press("Enter");
        await expect.poll(() => details.getByRole("heading").first().textContent()).toBe("Wagons");
        expect(await page.evaluate(() => !!document.activeElement?.closest('[aria-label="Mod details"]'))).toBe(true);
        const fix = details.getByRole("button", { name: "Fix dependencies" });
        for (let step = 0; step < 12 && !(await fix.evaluate((button) => button === document.activeElement)); step += 1) {
            await page.keyboard.press("Tab");
        }
        expect(await fix.evaluate((button) => button === document.activeElement)).toBe(true);
        await keepScreenshot(page, "installed-mods-keyboard");
    });

    it("fits its default columns to the pane 1400 pixels wide, and keeps the first row in view when the row size changes", async () => {
        const { page } = await openMods({ width: 1400, height: 650 });
        const frame = table(page);
        // Status, where problems show, is in view without scrolling sideways.
        expect(await frame.evaluate((element) => element.scrollWidth <= element.clientWidth)).toBe(true);
        const status = frame.getByRole("columnheader").filter({ hasText: "Status" });
        const [frameBox, statusBox] = [(await frame.boundingBox())!, (await status.boundingBox())!];
        expect(statusBox.x + statusBox.width).toBeLessThanOrEqual(frameBox.x + frameBox.width);

        await page.getByRole("button", { name: "Large rows" }).click();
        const names = await rowNames(page);
        // The third row first in view, just under the sticky header.
        await frame.evaluate((element) => element.scrollTo(0, 2 * 88));
        const firstInView = () =>
            frame.evaluate((element) => {
                const header = element.querySelector(".table-header")!.getBoundingClientRect();
                const rows = [...element.querySelectorAll<HTMLElement>("[data-row-key]")];
                const first = rows
                    .filter((row) => row.getBoundingClientRect().bottom > header.bottom + 1)
                    .sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top)[0]!;
                return { name: first.querySelector(".mod-cell__title")!.textContent, below: first.getBoundingClientRect().top - header.bottom };
            });
        await expect.poll(firstInView).toEqual({ name: names[2], below: expect.closeTo(0, 0) });
        for (const size of ["Small rows", "Medium rows"]) {
            await page.getByRole("button", { name: size }).click();
            await expect.poll(firstInView).toEqual({ name: names[2], below: expect.closeTo(0, 0) });
        }
        await keepScreenshot(page, "installed-mods-1400");
    });
});
