// The Installed mods table as a player meets it, in chromium against `tovrin-devtool serve` on the
// layouts home with a folder of mods with long texts: at 800 × 600 and 1280 × 800, without and
// with a selected mod, no text of the columns that must show theirs is cut (the name and id, the
// versions, the side, the date, the status, and every header's label) and nothing scrolls
// sideways; where room runs short the less important columns give way first. Each page is also
// pictured in the light palette at both sizes, under test-results/, and the sidebar stands the
// same on every page (at 1280 × 800 with every title on one line).
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { cardTitled } from "./cards";
import { LayoutsHome } from "./layoutsHome";
import { keepScreenshot, skipsForMissingPrerequisite } from "./serveHarness";
import { writeTableMods } from "./tableFixture";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the installed mods table");

/** The columns whose texts are never cut; authors and tags may be, with the whole as tooltip. */
const WHOLE_TEXT_COLUMNS = ["name", "version", "latest", "side", "modified", "status"];

interface TableState {
    columns: string[];
    cut: string[];
    sideways: boolean;
}

/** The shown columns, the texts that don't fit their box, and whether the table scrolls sideways. */
function tableState(page: Page): Promise<TableState> {
    return page.evaluate((whole) => {
        const table = document.querySelector<HTMLElement>('.page[data-page="mods"] .mods-table')!;
        const overflows = (element: Element) => element.scrollWidth > element.clientWidth + 1;
        const cut: string[] = [];
        for (const header of table.querySelectorAll(".table-header__sort")) {
            if (overflows(header)) cut.push(`header "${header.textContent}"`);
        }
        for (const row of table.querySelectorAll(".table-row")) {
            for (const id of whole) {
                const cell = row.querySelector(`.mod-cell--${id}`);
                if (!cell) continue;
                for (const element of [cell, ...cell.querySelectorAll("*")]) {
                    if (element.textContent && getComputedStyle(element).overflowX !== "visible" && overflows(element)) {
                        cut.push(`${id} "${element.textContent}"`);
                        break;
                    }
                }
            }
        }
        const header = table.querySelector(".table-header")!;
        const columns = [...header.querySelectorAll('[role="columnheader"]')].map((cell) => cell.textContent!.replace(/ [▲▼]$/, "").trim());
        return { columns, cut, sideways: table.scrollWidth > table.clientWidth + 1 };
    }, WHOLE_TEXT_COLUMNS);
}

const goTo = (page: Page, title: string) =>
    page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: title }).click();

/** Where the sidebar's buttons stand, and how many lines each label takes. */
function sidebarLayout(page: Page): Promise<{ tops: number[]; lines: number[] }> {
    return page.evaluate(() => {
        const buttons = [...document.querySelectorAll<HTMLElement>(".sidebar__button")];
        const lines = buttons.map((button) => {
            const text = button.querySelector(".sidebar__label-text")!;
            return Math.round(text.getBoundingClientRect().height / Number.parseFloat(getComputedStyle(text).lineHeight));
        });
        return { tops: buttons.map((button) => Math.round(button.getBoundingClientRect().top)), lines };
    });
}

/**
 * Pictures every page as it stands, named by the size; the sidebar stands the same on every page
 * (the current page's bold title moves nothing), and with `oneLine` no title wraps.
 */
async function pictureEveryPage(page: Page, size: string, oneLine: boolean) {
    const sidebars: { tops: number[]; lines: number[] }[] = [];
    const shots: [string, () => Promise<void>][] = [
        ["installed-mods", () => goTo(page, "Installed mods")],
        ["modlists", async () => {
            await goTo(page, "Modlists");
            await cardTitled(page, "Survival").click();
        }],
        ["worlds", async () => {
            await goTo(page, "Worlds");
            await cardTitled(page.getByRole("region", { name: "Worlds" }), "Fjord").click();
        }],
        ["browse", async () => {
            await goTo(page, "Browse the Mod DB");
            await page.locator(".mod-card").first().waitFor();
        }],
        ["mod-configs", async () => {
            await goTo(page, "Mod configs");
            await page.getByRole("option", { name: /carts\.json/ }).click();
            await page.getByRole("textbox", { name: "Name", exact: true }).waitFor();
        }],
        ["settings", async () => {
            await goTo(page, "Settings");
            await page.getByRole("heading", { name: "Game and data folders" }).waitFor();
        }],
    ];
    for (const [name, show] of shots) {
        await show();
        await page.evaluate(() => document.fonts.ready);
        await keepScreenshot(page, `light-${name}-${size}`);
        sidebars.push(await sidebarLayout(page));
    }
    for (const sidebar of sidebars) expect(sidebar).toEqual(sidebars[0]);
    if (oneLine) expect(sidebars[0]!.lines.every((lines) => lines === 1)).toBe(true);
}

describe.skipIf(skipped)("the installed mods table", () => {
    const home = new LayoutsHome();
    afterEach((context) => home.close(context.task.result?.state === "fail"));

    it.each([
        // Narrow: the versions, the date and the status stay; tags, side and authors give way.
        ["800x600", { width: 800, height: 600 }, ["Active", "Name", "Version", "Latest", "Status"]],
        ["1280x800", { width: 1280, height: 800 }, ["Active", "Name", "Version", "Latest", "Modified", "Status"]],
    ])("shows its texts whole at %s and pictures every page in the light palette", async (size, viewport, kept) => {
        const page = await home.open(viewport, { prepare: writeTableMods, settings: { theme: "light" } });
        const table = page.getByRole("grid", { name: "Installed mods" });
        await table.getByRole("row").filter({ hasText: "Wildcraft: Fruits and Nuts" }).waitFor();

        const alone = await tableState(page);
        expect(alone.cut).toEqual([]);
        expect(alone.sideways).toBe(false);
        expect(alone.columns).toEqual(expect.arrayContaining(kept));

        // A selected mod's details take their share; the table fits what is left.
        await table.getByRole("row").filter({ hasText: "Primitive Survival" }).click();
        await page.getByRole("complementary", { name: "Mod details" }).getByRole("heading", { name: "Primitive Survival" }).waitFor();
        await expect.poll(async () => (await tableState(page)).cut).toEqual([]);
        const selected = await tableState(page);
        expect(selected.sideways).toBe(false);
        expect(selected.columns).toEqual(expect.arrayContaining(["Active", "Name", "Version", "Latest", "Status"]));
        // What gives way goes least important first: a tag column never outlasts the versions.
        if (selected.columns.includes("Tags")) expect(selected.columns).toContain("Authors");

        await pictureEveryPage(page, size, viewport.width >= 1280);
    });
});
