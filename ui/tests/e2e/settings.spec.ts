// The Settings page and the help dialog in chromium against `tovrin-devtool serve`, on the
// fixture home of worldsFixture.ts with the fake Mod DB for the game versions: another data
// folder chosen in the scripted folder dialog, a backup of it made with its progress and then
// listed, the manager folder moved with the restart asked for after the message, another backup
// location shown with its (empty) table at once, and the help dialog's links.
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { randomBytes } from "node:crypto";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import type { FakeModDb } from "./modsFixture";
import { keepScreenshot, skipsForMissingPrerequisite } from "./serveHarness";
import { loggedCalls, startVersionsModDb, WorldsHomeSession } from "./worldsFixture";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Settings page");

/** A data folder outside the fixture home, with a save big enough that its backup reports progress. */
function otherDataFolder(root: string): string {
    const data = join(root, "OtherData");
    mkdirSync(join(data, "Mods"), { recursive: true });
    mkdirSync(join(data, "Saves"), { recursive: true });
    writeFileSync(join(data, "clientsettings.json"), "{}");
    for (let index = 0; index < 8; index += 1) {
        writeFileSync(join(data, "Saves", `world${index}.vcdbs`), randomBytes(4 * 1024 * 1024));
    }
    return data;
}

describe.skipIf(skipped)("the Settings page", () => {
    const session = new WorldsHomeSession();
    let moddb: FakeModDb | null = null;
    let scratch: string | null = null;
    afterEach(async (context) => {
        await session.stop(context.task.result?.state === "fail");
        await moddb?.stop();
        moddb = null;
        if (scratch) rmSync(scratch, { recursive: true, force: true });
        scratch = null;
    });

    const openSettings = async (page: Page) => {
        await page.locator(".sidebar").getByRole("button", { name: "Settings" }).click();
        await page.getByRole("region", { name: "Data folder (VintagestoryData)" }).waitFor();
    };

    it("chooses the data folder, backs it up, and moves the manager folder", async () => {
        scratch = mkdtempSync(join(tmpdir(), "tovrin-e2e-settings-"));
        const data = otherDataFolder(scratch);
        const parent = join(scratch, "Apps");
        mkdirSync(parent);
        moddb = await startVersionsModDb();
        const { page, served } = await session.open({
            moddbBase: moddb.base,
            // The data folder's dialog; the manager folder's dialog, its question and the message.
            dialogs: [data, `${parent}/`, true, null],
        });
        await openSettings(page);

        const dataCard = page.getByRole("region", { name: "Data folder (VintagestoryData)" });
        await dataCard.getByRole("button", { name: "Change…" }).click();
        await expect.poll(() => dataCard.textContent()).toContain("Chosen by you");
        expect(await dataCard.locator("code").textContent()).toBe(data);
        expect(loggedCalls(served, "set_data_directory")).toEqual([{ path: data }]);
        // The Mod DB's game versions are offered as targets.
        const target = page.getByLabel("Find updates for");
        await expect.poll(() => target.locator("option").allTextContents()).toContain("Vintage Story 1.21.0");

        // "Back up now": the progress beside the button, then the backup in the table.
        await page.evaluate(() => {
            const seen: string[] = [];
            (window as unknown as { progressSeen: string[] }).progressSeen = seen;
            new MutationObserver(() => {
                const text = document.querySelector(".settings-progress")?.textContent;
                if (text && seen.at(-1) !== text) seen.push(text);
            }).observe(document.body, { subtree: true, childList: true, characterData: true });
        });
        await page.getByRole("button", { name: "Back up now" }).click();
        const backups = page.getByRole("table", { name: "Data folder backups" });
        await backups.getByRole("row").nth(1).waitFor({ timeout: 60_000 });
        const seen = await page.evaluate(() => (window as unknown as { progressSeen: string[] }).progressSeen);
        expect(seen.length).toBeGreaterThan(0);
        expect(seen.every((text) => /^\d+% · .+/.test(text))).toBe(true);
        expect(await backups.getByRole("row").nth(1).textContent()).toContain("this data folder");
        await keepScreenshot(page, "settings");

        // The move: the question names the chosen folder with "/tovrin"; the restart follows the message.
        const managerCard = page.getByRole("region", { name: "Manager folder" });
        await managerCard.getByRole("button", { name: "Change folder…" }).click();
        await expect.poll(() => loggedCalls(served, "restart_app").length, { timeout: 60_000 }).toBe(1);
        const log = served.serverLog();
        expect(log).toContain(`Move the manager folder to\\n${parent}/tovrin?`);
        expect(loggedCalls(served, "move_manager_folder")).toEqual([{ parent: `${parent}/` }]);
        expect(log.indexOf("Command restart_app")).toBeGreaterThan(log.indexOf("dialog|message"));
        expect(existsSync(join(parent, "tovrin"))).toBe(true);
    });

    it("shows the chosen backup location and its backups as soon as it is changed", async () => {
        scratch = mkdtempSync(join(tmpdir(), "tovrin-e2e-settings-"));
        const chosen = join(scratch, "Elsewhere");
        mkdirSync(chosen);
        const { page, served } = await session.open({ dialogs: [chosen] });
        await openSettings(page);
        const section = page.getByRole("region", { name: "Data folder backups" });
        await page.getByRole("button", { name: "Back up now" }).click();
        await section.getByRole("table", { name: "Data folder backups" }).getByRole("row").nth(1).waitFor({ timeout: 60_000 });
        const location = section.locator("code").first();
        expect(await location.textContent()).not.toBe(chosen);

        await section.getByRole("button", { name: "Change…" }).click();
        await expect.poll(() => location.textContent()).toBe(chosen);
        await expect.poll(() => section.textContent()).toContain("No backups yet.");
        expect(loggedCalls(served, "update_more_preferences")).toHaveLength(1);
    });

    it("opens the manager's Mod DB page from the help dialog, which has no chat button without an invite", async () => {
        const { page, served } = await session.open();
        await page.getByRole("button", { name: "Help" }).click();
        const help = page.getByRole("dialog", { name: "Help" });
        await help.getByRole("button", { name: "Tovrin on the Mod DB" }).click();
        await expect.poll(() => loggedCalls(served, "open_url")).toEqual([{ url: "https://mods.vintagestory.at/tovrin" }]);
        expect(await help.getByRole("button", { name: "Join the Discord" }).count()).toBe(0);
        expect(await help.textContent()).not.toContain("Discord");
    });
});
