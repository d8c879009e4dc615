// The page's messages as a player meets them, in chromium against `tovrin-devtool serve` (a
// build without a community store): the community listing's warning says in the player's words
// that the store isn't set up, once per listing read, and not again on every visit to Modlists.
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { LayoutsHome } from "./layoutsHome";
import { skipsForMissingPrerequisite } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the page's messages");

const goTo = (page: Page, title: string) =>
    page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: title }).click();

describe.skipIf(skipped)("the page's messages", () => {
    const home = new LayoutsHome();
    afterEach((context) => home.close(context.task.result?.state === "fail"));

    it("warns once that the community store isn't set up, not on every visit to Modlists", async () => {
        const page = await home.open({ width: 1280, height: 800 });
        const toasts = page.getByRole("region", { name: "Notifications" });
        const warnings = toasts.locator(".toast:not(.toast--leaving)", { hasText: "Couldn't refresh online modlists" });
        await goTo(page, "Modlists");
        await warnings.waitFor();
        expect(await warnings.count()).toBe(1);
        expect(await warnings.textContent()).toContain("The community store isn't set up in this build of Tovrin.");
        expect(await warnings.textContent()).not.toContain("Couldn't reach the cloud");
        await warnings.getByRole("button", { name: "Close notification" }).click();
        await warnings.waitFor({ state: "detached" });

        for (const other of ["Worlds", "Installed mods", "Settings"]) {
            await goTo(page, other);
            await goTo(page, "Modlists");
            await page.getByRole("region", { name: "From the community" }).waitFor();
            // Let the shown page's effects run and a toast, if one came, be drawn.
            await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            expect(await warnings.count()).toBe(0);
        }
    });
});
