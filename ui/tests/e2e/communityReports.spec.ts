// The cloud parts of the other pages in chromium against `tovrin-devtool serve`, the fake cloud
// and the fake Mod DB: the reports panel of an installed mod (a problem answer waits for its
// comment, a sent report changes the counts), the play-session prompt (two reports, then the
// answer), and the browser's verdicts and suggestion line from real vote signals. Calls are read
// from serve's command log.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { seededVotes, startFakeCloud, writeCommunityHome, type FakeCloud } from "./communityFixture";
import { startFakeModDbWith, writeRecord, type FakeModDb } from "./modsFixture";
import { keepScreenshot, skipsForMissingPrerequisite, startServe, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the reports and the play-session prompt");

/** A Mod DB that knows the two installed mods, each with its one release. */
function writeCatalogue(root: string): void {
    writeRecord(root, "carts", 1, "Carts", [{ version: "1.0.0" }]);
    writeRecord(root, "barrels", 2, "Barrels", [{ version: "1.0.0" }]);
    const listed = (modid: number, id: string, name: string) => ({
        modid, assetid: 100 + modid, downloads: 1000, follows: 10, trendingpoints: 1, comments: 0, name,
        summary: `Summary of ${name}`, modidstrs: [id], author: "Ann", urlalias: id, side: "both", type: "mod",
        logo: null, tags: ["Tools"], lastreleased: "2025-06-01 10:00:00",
    });
    writeFileSync(join(root, "api/mods.json"), JSON.stringify({ statuscode: "200", mods: [listed(1, "carts", "Carts"), listed(2, "barrels", "Barrels")] }));
}

const commandLines = (served: Served, command: string) =>
    served
        .serverLog()
        .split("\n")
        .filter((line) => line.includes(`Command ${command} `) || line.endsWith(`Command ${command}`));

describe.skipIf(skipped)("reports, the play-session prompt and verdicts", () => {
    let served: Served | null = null;
    let cloud: FakeCloud | null = null;
    let moddb: FakeModDb | null = null;

    afterEach(async (context) => {
        if (context.task.result?.state === "fail") console.log(served?.serverLog().slice(-4000));
        await served?.stop();
        await cloud?.stop();
        await moddb?.stop();
        served = cloud = moddb = null;
    });

    async function open(options: { longSessions?: boolean; settings?: Record<string, unknown>; builder?: unknown } = {}): Promise<{ page: Page; served: Served; cloud: FakeCloud }> {
        cloud = await startFakeCloud();
        await cloud.seed({ current: { compatVotes: seededVotes("carts", "1.0.0", [3, 0, 1, 0, 2]) }, previous: null });
        moddb = await startFakeModDbWith(writeCatalogue);
        served = await startServe({
            prepare: (folders) => writeCommunityHome(folders, { longSessions: options.longSessions }),
            settings: { verboseLogging: true, ...options.settings },
            env: { ...cloud.env, TOVRIN_MODDB_BASE: moddb.base },
        });
        const context = await served.browser.newContext({ viewport: { width: 1400, height: 900 } });
        if (options.builder) {
            await context.addInitScript((draft) => localStorage.setItem("tovrin-builder", JSON.stringify(draft)), options.builder);
        }
        const page = await context.newPage();
        await page.goto(served.url);
        return { page, served, cloud };
    }

    it("waits for a problem answer's comment and changes the counts when the report is sent", async () => {
        const { page, served, cloud } = await open();
        const table = page.getByRole("grid", { name: "Installed mods" });
        await table.getByRole("row").filter({ hasText: "Carts" }).first().click();
        const panel = page.getByRole("region", { name: "Player reports" });
        await expect.poll(() => panel.locator(".reports-score").textContent(), { timeout: 15_000 }).toBe("67% of 6 players say it works");
        await panel.getByRole("button", { name: "Broken" }).click();
        const box = panel.getByRole("textbox", { name: "What doesn't work? (required)" });
        await box.waitFor();
        expect(commandLines(served, "submit_mod_report")).toHaveLength(0);
        await box.fill("The carts fall through the floor");
        await panel.getByRole("button", { name: "Send report" }).click();
        await expect.poll(() => panel.locator(".reports-score").textContent(), { timeout: 15_000 }).toBe("57% of 7 players say it works");
        expect(await panel.textContent()).toContain("Thanks! Your report is in.");
        expect(commandLines(served, "submit_mod_report")).toHaveLength(1);
        const stored = (await cloud.tree()).current!.compatVotes.Y2FydHM.MS4wLjA.users;
        expect(Object.values(stored).filter((vote: any) => vote.comment === "The carts fall through the floor")).toHaveLength(1);
        await keepScreenshot(page, "community-reports-panel");
    });

    it("shows the play-session toast, sends two reports and then the answer, and the toast goes away", async () => {
        const { page, served } = await open({ longSessions: true, settings: { modUsageScanned: true } });
        const toastBox = page.locator(".toast", { hasText: "Did your mods work?" });
        await toastBox.waitFor();
        expect(await toastBox.textContent()).toContain("Let other players know which of your 2 mods work.");
        await toastBox.getByRole("button", { name: "Confirm working mods" }).click();
        const dialog = page.getByRole("dialog", { name: "Confirm working mods" });
        await dialog.waitFor();
        await expect.poll(() => toastBox.count(), { timeout: 15_000 }).toBe(0);
        await keepScreenshot(page, "community-play-session-dialog");
        await dialog.getByRole("button", { name: "Report 2 as working" }).click();
        await dialog.waitFor({ state: "detached" });
        const log = served.serverLog();
        const reports = [...log.matchAll(/Command submit_mod_report /g)].map((match) => match.index!);
        const answer = log.indexOf("Command answer_play_sessions");
        expect(reports).toHaveLength(2);
        expect(answer).toBeGreaterThan(reports[1]!);
        await expect.poll(() => toastBox.count(), { timeout: 15_000 }).toBe(0);
    });

    it("gives the browser card its verdict from the votes, and bases suggestions on the builder", async () => {
        const entry = (modId: string, name: string) => ({ modId, version: null, compatible: null, name, author: null, side: null, logoUrl: null, downloads: null });
        const builder = { open: true, sourceId: null, name: "", entries: [entry("carts", "Carts"), entry("barrels", "Barrels")], baseline: "", sortKey: null, sortDirection: "asc" };
        const { page } = await open({ builder });
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Browse the Mod DB" }).click();
        const verdict = page.locator('.mod-card[data-mod-id="carts"] .mod-card__verdict');
        await verdict.waitFor();
        const tooltip = await verdict.getAttribute("title");
        expect(tooltip).toContain("Reports on v1.0.0");
        expect(tooltip).toContain("67% of 6 players say it works");
        expect(await verdict.getAttribute("aria-label")).toBe("Players say: Some issues, but works");
        await page.getByLabel("Sort by").selectOption("suggested");
        await expect.poll(() => page.locator(".browse-suggestion").textContent(), { timeout: 15_000 }).toContain("Based on the 2 mods in your modlist builder.");
        await keepScreenshot(page, "community-browse-verdicts");
    });
});
