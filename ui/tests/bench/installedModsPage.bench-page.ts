// How the Installed mods page keeps up with 1,000 mods: on a home of 1,000 generated zip mods
// (each with a manifest and an icon) and a fake Mod DB that knows them all, the same steps as on
// a home of 50 mods (the anchor): scroll the table to the end and back by wheel steps, type a
// two-word search key by key and clear it, press each status tile, sort by each column. Each
// step's long tasks ("longtask" entries of a PerformanceObserver) and the most rows in the DOM
// are printed; the goals are judged from them (see bench/README.md).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { expect, it } from "vitest";
import { modZip, startFakeModDbWith, writeRecord } from "../e2e/modsFixture";
import { startServe } from "../e2e/serveHarness";

const WORDS = ["storage", "tidy", "better", "crates", "trader", "farm", "tools", "carts", "lights", "doors"];

function modName(index: number): string {
    return `${WORDS[index % WORDS.length]} ${WORDS[(index * 7 + 3) % WORDS.length]} ${index}`;
}

function writeHome(dataFolder: string, count: number): void {
    const mods = join(dataFolder, "Mods");
    mkdirSync(mods, { recursive: true });
    for (let index = 0; index < count; index += 1) {
        const modid = `benchmod${index}`;
        const colour: [number, number, number] = [(index * 37) % 256, (index * 91) % 256, (index * 53) % 256];
        writeFileSync(
            join(mods, `${modid}.zip`),
            modZip({ modid, name: modName(index), version: "1.0.0", authors: [`Author ${index % 13}`], description: `Mod number ${index}` }, colour),
        );
    }
}

function writeCatalogue(root: string, count: number): void {
    for (let index = 0; index < count; index += 1) {
        // Every third mod has a newer release.
        const releases = index % 3 === 0 ? [{ version: "1.1.0", changelog: "<p>Newer.</p>" }, { version: "1.0.0" }] : [{ version: "1.0.0" }];
        writeRecord(root, `benchmod${index}`, index + 1, modName(index), releases);
    }
}

interface StepFigures {
    step: string;
    /** The longest "longtask" entry (only tasks of 50 ms and more are reported at all). */
    longestMs: number;
    over50: number;
    maxRows: number;
    /** The most rows in the DOM beyond those that intersect the table's view, at any frame. */
    maxBeyondVisible: number;
}

async function installProbes(page: Page): Promise<void> {
    await page.evaluate(() => {
        const probe = { tasks: [] as number[], maxRows: 0, maxBeyondVisible: 0 };
        (window as unknown as { probe: typeof probe }).probe = probe;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) probe.tasks.push(entry.duration);
        }).observe({ type: "longtask" });
        const sample = () => {
            const rows = [...document.querySelectorAll(".mod-row")];
            const table = document.querySelector(".mods-table");
            if (table) {
                const view = table.getBoundingClientRect();
                const top = view.top + 42;
                const visible = rows.filter((row) => {
                    const box = row.getBoundingClientRect();
                    return box.bottom > top && box.top < view.bottom;
                }).length;
                probe.maxBeyondVisible = Math.max(probe.maxBeyondVisible, rows.length - visible);
            }
            probe.maxRows = Math.max(probe.maxRows, rows.length);
            requestAnimationFrame(sample);
        };
        requestAnimationFrame(sample);
    });
}

async function measure(page: Page, step: string, run: () => Promise<void>): Promise<StepFigures> {
    await page.evaluate(() => {
        const probe = (window as unknown as { probe: { tasks: number[]; maxRows: number; maxBeyondVisible: number } }).probe;
        probe.tasks = [];
        probe.maxRows = 0;
        probe.maxBeyondVisible = 0;
    });
    await run();
    await page.waitForTimeout(400);
    return page.evaluate((step) => {
        const probe = (window as unknown as { probe: { tasks: number[]; maxRows: number; maxBeyondVisible: number } }).probe;
        return {
            step,
            longestMs: Math.round(Math.max(0, ...probe.tasks)),
            over50: probe.tasks.filter((duration) => duration > 50).length,
            maxRows: probe.maxRows,
            maxBeyondVisible: probe.maxBeyondVisible,
        };
    }, step);
}

async function runSteps(count: number): Promise<StepFigures[]> {
    const moddb = await startFakeModDbWith((root) => writeCatalogue(root, count));
    const served = await startServe({
        prepare: (folders) => writeHome(folders.dataFolder, count),
        env: { TOVRIN_MODDB_BASE: moddb.base },
    });
    try {
        const page = await (await served.browser.newContext({ viewport: { width: 1500, height: 950 } })).newPage();
        await page.goto(served.url);
        const table = page.getByRole("grid", { name: "Installed mods" });
        await table.waitFor({ timeout: 120_000 });
        await page.getByText(/^Checked /).waitFor({ timeout: 300_000 });
        await installProbes(page);
        const figures: StepFigures[] = [];
        const box = (await table.boundingBox())!;
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        const atEnd = () => table.evaluate((element) => element.scrollTop + element.clientHeight >= element.scrollHeight - 1);
        const atTop = () => table.evaluate((element) => element.scrollTop === 0);
        figures.push(
            await measure(page, "scroll to the end and back", async () => {
                while (!(await atEnd())) {
                    await page.mouse.wheel(0, 400);
                    await page.waitForTimeout(16);
                }
                while (!(await atTop())) {
                    await page.mouse.wheel(0, -400);
                    await page.waitForTimeout(16);
                }
            }),
        );
        const search = page.getByRole("searchbox", { name: "Search installed mods" });
        figures.push(
            await measure(page, "type a two-word search and clear it", async () => {
                await search.click();
                await page.keyboard.type("tidy crates", { delay: 60 });
                for (let typed = 0; typed < "tidy crates".length; typed += 1) {
                    await page.keyboard.press("Backspace");
                    await page.waitForTimeout(60);
                }
            }),
        );
        const tiles = page.getByRole("group", { name: "Filter installed mods by status" }).getByRole("button");
        figures.push(
            await measure(page, "press each status tile", async () => {
                for (let index = 0; index < (await tiles.count()); index += 1) {
                    await tiles.nth(index).click();
                    await page.waitForTimeout(100);
                }
                await tiles.first().click();
            }),
        );
        const sorts = page.locator(".table-header__sort");
        figures.push(
            await measure(page, "sort by each column", async () => {
                for (let index = 0; index < (await sorts.count()); index += 1) {
                    await sorts.nth(index).click();
                    await page.waitForTimeout(100);
                }
            }),
        );
        return figures;
    } finally {
        await served.stop();
        await moddb.stop();
    }
}

it("keeps the Installed mods page responsive with 1,000 mods", async () => {
    const anchor = await runSteps(50);
    const large = await runSteps(1000);
    const lines = [
        "step | 50 mods: longest task ms, tasks over 50 ms, most rows in the DOM (beyond the visible) | 1,000 mods: the same",
    ];
    for (const [index, figures] of large.entries()) {
        const small = anchor[index]!;
        lines.push(
            `${figures.step} | ${small.longestMs}, ${small.over50}, ${small.maxRows} (${small.maxBeyondVisible}) | ` +
                `${figures.longestMs}, ${figures.over50}, ${figures.maxRows} (${figures.maxBeyondVisible})`,
        );
    }
    console.log(lines.join("\n"));
    expect(large).toHaveLength(anchor.length);
});
