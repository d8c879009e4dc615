// The Worlds page and the launch dialog in chromium against `tovrin-devtool serve`, on the
// fixture home of worldsFixture.ts: a world linked to a list that is gone plays at once; a world
// linked to a list that needs changes goes through the load dialog, whose "Switch" applies the
// list before the world starts; the launch dialog follows the fake game's launch; a save copied
// in shows after the window regains focus; a copy is restored and the copy from before the
// restore deleted. Pictures go to test-results/.
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { keepScreenshot, skipsForMissingPrerequisite } from "./serveHarness";
import {
    fakeGameRecord,
    linkFixtureWorlds,
    loggedCalls,
    SAVED_LIST,
    savesFolder,
    WORLDS,
    WorldsHomeSession,
} from "./worldsFixture";
import { cardTitled } from "./cards";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Worlds page");

describe.skipIf(skipped)("the Worlds page", () => {
    const session = new WorldsHomeSession();
    afterEach((context) => session.stop(context.task.result?.state === "fail"));

    const showWorlds = async (page: Page) => {
        await linkFixtureWorlds(page);
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Worlds" }).click();
        await page.getByRole("region", { name: "Worlds" }).waitFor();
    };
    const card = (page: Page, name: string) => cardTitled(page.getByRole("region", { name: "Worlds" }), name);
    const details = (page: Page) => page.getByRole("complementary", { name: "World details" });
    const launchDialog = (page: Page) => page.getByRole("dialog", { name: /^Starting/ });

    it("plays a world whose list is gone at once, and one whose list needs changes after the switch", async () => {
        const { page, served } = await session.open();
        await showWorlds(page);
        await expect.poll(() => card(page, WORLDS.fjord).textContent()).toContain("Linked modlist is gone");
        expect(await card(page, WORLDS.tundra).textContent()).toContain(`Linked to ${SAVED_LIST.name}`);
        await keepScreenshot(page, "worlds-cards");

        // The missing list: no load dialog, straight to the launch, which the dialog follows.
        await card(page, WORLDS.fjord).dblclick();
        await launchDialog(page).getByText("Vintage Story is starting.").waitFor();
        await launchDialog(page).waitFor({ state: "detached" });
        expect(loggedCalls(served, "launch_world")).toHaveLength(1);
        expect(loggedCalls(served, "apply_modlist")).toHaveLength(0);
        await expect.poll(() => fakeGameRecord(served.folders)?.args).toEqual([
            "--dataPath",
            served.folders.dataFolder,
            "--openWorld",
            WORLDS.fjord,
        ]);

        // The list that needs changes: the load dialog, "Switch", then the launch.
        await card(page, WORLDS.tundra).click();
        await details(page).getByRole("button", { name: "Switch mods and play" }).click();
        const load = page.getByRole("dialog", { name: `Load "${SAVED_LIST.name}"` });
        await load.getByText("Remove 1 mod not in the list").waitFor();
        await load.getByRole("button", { name: "Switch", exact: true }).click();
        await launchDialog(page).getByText("Vintage Story is starting.").waitFor();
        expect(await launchDialog(page).getByRole("heading").textContent()).toBe(`Starting "${WORLDS.tundra}"`);
        await launchDialog(page).waitFor({ state: "detached" });
        const log = served.serverLog();
        expect(log.indexOf("Command apply_modlist")).toBeGreaterThan(-1);
        expect(log.lastIndexOf("Command launch_world")).toBeGreaterThan(log.indexOf("Command apply_modlist"));
        expect(readdirSync(join(served.folders.dataFolder, "Mods"))).toEqual(["carts.zip"]);
        await expect.poll(() => fakeGameRecord(served.folders)?.args.at(-1)).toBe(WORLDS.tundra);
        // The list is active now: the world is ready to play without a switch.
        await expect.poll(() => details(page).getByRole("button", { name: "Play", exact: true }).count()).toBe(1);
    });

    it("shows a save copied in once the window regains focus", async () => {
        const { page, served } = await session.open();
        await showWorlds(page);
        await card(page, WORLDS.fjord).waitFor();
        writeFileSync(join(savesFolder(served.folders), "Coast.vcdbs"), "coast world bytes");
        await page.evaluate(() => {
            window.dispatchEvent(new Event("blur"));
            window.dispatchEvent(new Event("focus"));
        });
        await card(page, "Coast").waitFor();
    });

    it("restores a copy, then deletes the copy from before the restore", async () => {
        // Restore, then delete: both confirmed.
        const { page, served } = await session.open({ dialogs: [true, true] });
        await showWorlds(page);
        const save = join(savesFolder(served.folders), `${WORLDS.fjord}.vcdbs`);
        // A launch from here copies the world first.
        await card(page, WORLDS.fjord).dblclick();
        await launchDialog(page).waitFor({ state: "detached" });
        await card(page, WORLDS.fjord).click();
        const copies = details(page).getByRole("table", { name: "Backups" });
        await copies.getByRole("button", { name: "Restore…" }).waitFor();
        writeFileSync(save, "fjord after a long evening");

        await copies.getByRole("button", { name: "Restore…" }).click();
        await copies.getByRole("button", { name: "Undo restore…" }).waitFor();
        expect(readFileSync(save, "utf8")).toBe("fjord world bytes");
        expect(served.serverLog()).toContain(`Put back \\"${WORLDS.fjord}\\" as it was on`);
        const restored = page.getByRole("region", { name: "Notifications" }).locator(".toast__message", { hasText: "Restored" });
        await expect.poll(() => restored.allTextContents()).toEqual([`Restored "${WORLDS.fjord}".`]);

        const beforeRestore = copies.getByRole("row").filter({ hasText: "Before your last restore" });
        await beforeRestore.getByRole("button", { name: "Delete copy" }).click();
        await expect.poll(() => copies.getByRole("button", { name: "Undo restore…" }).count()).toBe(0);
        const deleted = loggedCalls(served, "delete_world_backup") as { file: string }[];
        expect(deleted.map((call) => call.file)).toEqual(["before-restore.vcdbs"]);
        await keepScreenshot(page, "worlds-details");
    });
});
