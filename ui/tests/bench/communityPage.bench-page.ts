// The Modlists page's community section with 100,000 public lists: the time from opening the page
// to the listing's reply (the back end reading the store in pages), from the reply to the first
// cards drawn (the goal: under a second), the long tasks ("longtask" entries) while it loads and
// while the list is scrolled to its end, and the most cards in the document. It measures and
// prints; nothing in it fails on a figure.
import { expect, it } from "vitest";
import { startFakeCloud, writeCommunityHome } from "../e2e/communityFixture";
import { startServe } from "../e2e/serveHarness";

const LISTS = 100_000;

it(`draws the community of ${LISTS.toLocaleString("en")} lists`, async () => {
    const cloud = await startFakeCloud();
    const summaries: Record<string, unknown> = {};
    for (let index = 0; index < LISTS; index += 1) {
        summaries[`r${String(index).padStart(6, "0")}`] = {
            revision: 1,
            updatedAt: "2026-03-01T10:00:00.000000Z",
            content: {
                name: `List ${index}`,
                uploader: `Player ${index % 997}`,
                uploaderId: `p${index}`,
                mods: [{ modId: "carts", version: "1.0.0" }],
            },
        };
    }
    await cloud.seed({ current: { registrySummaries: summaries }, previous: null });
    const served = await startServe({ prepare: (folders) => writeCommunityHome(folders), env: cloud.env });
    try {
        const context = await served.browser.newContext({ viewport: { width: 1600, height: 1000 } });
        const page = await context.newPage();
        await page.addInitScript(() => {
            const seen: number[] = [];
            (window as unknown as { longTasks: number[] }).longTasks = seen;
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) seen.push(Math.round(entry.duration));
            }).observe({ type: "longtask" });
        });
        let replied = 0;
        page.on("requestfinished", (request) => {
            if (request.url().includes("/ipc/online_modlists")) replied = Date.now();
        });
        await page.goto(served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        const takeLongTasks = () =>
            page.evaluate(() => (window as unknown as { longTasks: number[] }).longTasks.splice(0));
        await takeLongTasks();
        const opened = Date.now();
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Modlists" }).click();
        await page.locator('.modlist-card[aria-label="List 0"]').waitFor({ timeout: 600_000 });
        const drawn = Date.now();
        const community = page.getByRole("region", { name: "From the community" });
        const cardsAtLoad = await community.locator(".modlist-card").count();
        const loadTasks = await takeLongTasks();
        const scroller = page.locator(".modlists-scroll");
        let mostCards = cardsAtLoad;
        for (let step = 1; step <= 20; step += 1) {
            await scroller.evaluate((box, to) => box.scrollTo({ top: box.scrollHeight * to }), step / 20);
            await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            mostCards = Math.max(mostCards, await community.locator(".modlist-card").count());
        }
        await page.waitForTimeout(500);
        const scrollTasks = await takeLongTasks();
        console.log(
            [
                `community of ${LISTS} lists`,
                `  listing reply after opening the page: ${replied - opened} ms`,
                `  first cards after the reply:          ${drawn - replied} ms (goal: under 1000 ms)`,
                `  long tasks while loading (ms):        ${JSON.stringify(loadTasks)}`,
                `  long tasks while scrolling (ms):      ${JSON.stringify(scrollTasks)}`,
                `  cards in the document: ${cardsAtLoad} at load, at most ${mostCards} while scrolling`,
            ].join("\n"),
        );
        expect(replied).toBeGreaterThan(0);
    } finally {
        await served.stop();
        await cloud.stop();
    }
});
