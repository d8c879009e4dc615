// How the Mod DB browser keeps up with a catalogue of 20,000 mods: type a word key by key, change
// category, side and sort, press "Show more" until 1,200 cards, scroll the list to the end and
// back. The anchor is the same steps with one "Show more" (120 cards), in the same run. Each
// step's long tasks ("longtask" entries), the most cards in the DOM, and for the typed word the
// time from the query going out (200 ms after the last key) to the new cards are printed; the
// goals are judged from them (see bench/README.md).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { expect, it } from "vitest";
import { startFakeModDbWith } from "../e2e/modsFixture";
import { startServe, waitForLiveFrame } from "../e2e/serveHarness";

const WORDS = ["storage", "tidy", "better", "crates", "trader", "farm", "forge", "hammer", "lantern", "map", "Größe", "Ящик"];
const TAGS = ["QoL", "Storage", "Crafting", "Worldgen", "Cosmetic", "Library", "Tweak"];
const SIDES = ["client", "server", "both"];

function writeCatalogue(root: string, count: number): void {
    mkdirSync(join(root, "api/mod"), { recursive: true });
    const word = (index: number, salt: number) => WORDS[(index * 7 + salt * 13) % WORDS.length]!;
    const mods = Array.from({ length: count }, (_, at) => {
        const index = at + 1;
        return {
            modid: index,
            assetid: 10_000 + index,
            downloads: Math.round(5_000_000 / index),
            follows: index % 900,
            trendingpoints: index % 500,
            comments: index % 300,
            name: `${word(index, 1)} ${word(index, 2)} ${index}`,
            summary: `A ${word(index, 3)} ${word(index, 4)} ${word(index, 5)} mod that does ${word(index, 6)} things &amp; more.`,
            modidstrs: [`benchmod${index}`],
            author: `Author ${index % 97}`,
            urlalias: `benchmod${index}`,
            side: SIDES[index % 3],
            type: "mod",
            logo: null,
            tags: [TAGS[index % TAGS.length], TAGS[(index * 3) % TAGS.length]],
            lastreleased: `202${index % 6}-0${1 + (index % 9)}-1${index % 9} 10:00:00`,
        };
    });
    writeFileSync(join(root, "api/mods.json"), JSON.stringify({ statuscode: "200", mods }));
    writeFileSync(join(root, "api/gameversions.json"), JSON.stringify({ statuscode: "200", gameversions: [{ tagid: -1, name: "1.21.0" }] }));
}

interface StepFigures {
    step: string;
    longestMs: number;
    over50: number;
    maxCards: number;
}

interface Probe {
    tasks: number[];
    maxCards: number;
    lastKeyAt: number;
    cardsChangedAt: number;
}

async function installProbes(page: Page): Promise<void> {
    await page.evaluate(() => {
        const probe: Probe = { tasks: [], maxCards: 0, lastKeyAt: 0, cardsChangedAt: 0 };
        (window as unknown as { probe: Probe }).probe = probe;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) probe.tasks.push(entry.duration);
        }).observe({ type: "longtask" });
        window.addEventListener("keydown", () => (probe.lastKeyAt = performance.now()), true);
        new MutationObserver(() => {
            if (probe.cardsChangedAt < probe.lastKeyAt) probe.cardsChangedAt = performance.now();
        }).observe(document.querySelector(".browse-cards")!, { childList: true });
        const sample = () => {
            probe.maxCards = Math.max(probe.maxCards, document.querySelectorAll(".mod-card").length);
            requestAnimationFrame(sample);
        };
        requestAnimationFrame(sample);
    });
}

async function measure(page: Page, step: string, run: () => Promise<void>): Promise<StepFigures> {
    await page.evaluate(() => {
        const probe = (window as unknown as { probe: Probe }).probe;
        probe.tasks = [];
        probe.maxCards = 0;
    });
    await run();
    await page.waitForTimeout(500);
    return page.evaluate((step) => {
        const probe = (window as unknown as { probe: Probe }).probe;
        return { step, longestMs: Math.round(Math.max(0, ...probe.tasks)), over50: probe.tasks.filter((d) => d > 50).length, maxCards: probe.maxCards };
    }, step);
}

async function runSteps(page: Page, moreUntil: number): Promise<{ figures: StepFigures[]; queryToCardsMs: number }> {
    await page.goto(page.url());
    await waitForLiveFrame(page);
    await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Browse the Mod DB" }).click();
    const cards = page.locator(".mod-card");
    await cards.first().waitFor({ timeout: 120_000 });
    await installProbes(page);
    const figures: StepFigures[] = [];
    const search = page.getByRole("searchbox", { name: "Search the Mod DB" });
    let queryToCardsMs = 0;
    figures.push(
        await measure(page, "type a word key by key", async () => {
            await search.click();
            await page.keyboard.type("lantern", { delay: 60 });
            await page.waitForFunction(() => {
                const probe = (window as unknown as { probe: Probe }).probe;
                return probe.cardsChangedAt > probe.lastKeyAt;
            });
            queryToCardsMs = await page.evaluate(() => {
                const probe = (window as unknown as { probe: Probe }).probe;
                return Math.round(probe.cardsChangedAt - probe.lastKeyAt - 200);
            });
            await search.fill("");
        }),
    );
    figures.push(
        await measure(page, "change category, side and sort", async () => {
            await page.getByLabel("Category", { exact: true }).selectOption({ index: 1 });
            await page.waitForTimeout(300);
            await page.getByLabel("Side", { exact: true }).selectOption("client");
            await page.waitForTimeout(300);
            await page.getByLabel("Sort by").selectOption("name");
            await page.waitForTimeout(300);
            await page.getByLabel("Category", { exact: true }).selectOption("");
            await page.getByLabel("Side", { exact: true }).selectOption("");
            await page.waitForTimeout(300);
        }),
    );
    figures.push(
        await measure(page, `"Show more" until ${moreUntil} cards`, async () => {
            while ((await cards.count()) < moreUntil) {
                const shown = await cards.count();
                // A CSS locator: a role locator computes the accessible name of every card button
                // in the page itself, and those tasks would be counted as the page's.
                await page.locator(".browse-more").click();
                await page.waitForFunction((before) => document.querySelectorAll(".mod-card").length > before, shown);
            }
        }),
    );
    const list = page.locator(".browse-list");
    const box = (await list.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const atEnd = () => list.evaluate((element) => element.scrollTop + element.clientHeight >= element.scrollHeight - 1);
    const atTop = () => list.evaluate((element) => element.scrollTop === 0);
    figures.push(
        await measure(page, "scroll to the end and back", async () => {
            while (!(await atEnd())) {
                await page.mouse.wheel(0, 600);
                await page.waitForTimeout(16);
            }
            while (!(await atTop())) {
                await page.mouse.wheel(0, -600);
                await page.waitForTimeout(16);
            }
        }),
    );
    return { figures, queryToCardsMs };
}

it("keeps the Mod DB browser responsive with 1,200 cards of a 20,000-mod catalogue", async () => {
    const moddb = await startFakeModDbWith((root) => writeCatalogue(root, 20_000));
    const served = await startServe({ dataFolder: true, env: { TOVRIN_MODDB_BASE: moddb.base } });
    try {
        const page = await (await served.browser.newContext({ viewport: { width: 1500, height: 950 } })).newPage();
        await page.goto(served.url);
        const anchor = await runSteps(page, 120);
        const large = await runSteps(page, 1200);
        const lines = ["step | 120 cards: longest task ms, tasks over 50 ms, most cards | 1,200 cards: the same"];
        for (const [index, figures] of large.figures.entries()) {
            const small = anchor.figures[index]!;
            lines.push(`${figures.step} | ${small.longestMs}, ${small.over50}, ${small.maxCards} | ${figures.longestMs}, ${figures.over50}, ${figures.maxCards}`);
        }
        lines.push(`query sent to new cards: ${anchor.queryToCardsMs} ms | ${large.queryToCardsMs} ms`);
        console.log(lines.join("\n"));
        expect(large.figures).toHaveLength(anchor.figures.length);
    } finally {
        await served.stop();
        await moddb.stop();
    }
});
