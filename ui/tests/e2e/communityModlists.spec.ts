// The community screens of the Modlists page in chromium against `tovrin-devtool serve` and the
// fake cloud: publishing up to the five-slot limit (the sixth is refused without a call), one
// new-followers toast for two lists whose closing acknowledges both, following a community list
// and getting its update, offline mode, where no cloud command runs, and the details of a list of
// 9,999 mods (the most a list may publish) opening without a long task, and a community of
// 100,000 lists drawn virtually (a screen of cards in the document) without a long task while it
// scrolls. Calls are checked in
// serve's command log lines; pictures go to test-results/.
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { startFakeCloud, writeCommunityHome, type FakeCloud, type SavedList } from "./communityFixture";
import { keepScreenshot, skipsForMissingPrerequisite, startServe, type Served } from "./serveHarness";
import { cardTitled } from "./cards";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the community screens");

const CLOUD_COMMANDS = ["cloud_status", "online_modlists", "my_cloud_slots", "publish_saved_modlist", "hide_online", "save_online_copy"];

const saved = (name: string): SavedList => ({ name, mods: [{ modId: "carts", version: "1.0.0" }] });

/** A public modlist of another player, as the store keeps it. */
function registryRecord(name: string, revision: number, mods: string[]) {
    return {
        revision,
        updatedAt: "2026-03-01T10:00:00.000000Z",
        content: { name, uploader: "Ann", description: "Ann's <b>list</b>", mods: mods.map((modId) => ({ modId, version: "1.0.0" })) },
    };
}

/** Keeps the durations of the page's long tasks from now on, for `longTasks`. */
async function watchLongTasks(page: Page): Promise<void> {
    await page.evaluate(() => {
        const seen: number[] = [];
        (window as unknown as { longTasks: number[] }).longTasks = seen;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) seen.push(Math.round(entry.duration));
        }).observe({ type: "longtask" });
    });
}

const longTasks = (page: Page) => page.evaluate(() => (window as unknown as { longTasks: number[] }).longTasks);

describe.skipIf(skipped)("the community screens", () => {
    let served: Served | null = null;
    let cloud: FakeCloud | null = null;

    afterEach(async (context) => {
        if (context.task.result?.state === "fail") console.log(served?.serverLog().slice(-20000));
        await served?.stop();
        await cloud?.stop();
        served = cloud = null;
    });

    async function open(options: { lists?: SavedList[]; registry?: Record<string, unknown>; summaries?: Record<string, unknown>; offline?: boolean } = {}) {
        cloud = await startFakeCloud();
        if (options.registry) await cloud.seed({ current: { registry: options.registry, registrySummaries: options.registry }, previous: null });
        if (options.summaries) await cloud.seed({ current: { registrySummaries: options.summaries }, previous: null });
        served = await startServe({
            prepare: (folders) => writeCommunityHome(folders, { savedLists: options.lists }),
            settings: { verboseLogging: true, offlineMode: options.offline ?? false },
            env: cloud.env,
        });
        const context = await served.browser.newContext({ viewport: { width: 1600, height: 1000 } });
        const page = await context.newPage();
        await page.goto(served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Modlists" }).click();
        await page.getByRole("region", { name: "Saved modlists" }).waitFor();
        return { page, served, cloud };
    }

    const card = (page: Page, name: string) => cardTitled(page, name);
    const pane = (page: Page) => page.getByRole("complementary", { name: "Modlist details" });
    const toast = (page: Page, text: string) => page.locator(".toast", { hasText: text });
    const calls = (served: Served, command: string) =>
        served.serverLog().split("\n").filter((line) => new RegExp(`Command ${command}( |$)`).test(line));

    async function publish(page: Page, name: string) {
        await card(page, name).click();
        await pane(page).getByRole("button", { name: "Publish", exact: true }).click();
    }

    it("publishes into five slots and refuses a sixth without calling the back end", async () => {
        const names = ["One", "Two", "Three", "Four", "Five", "Six"];
        const { page, served, cloud } = await open({ lists: names.map(saved) });
        for (const [index, name] of names.slice(0, 5).entries()) {
            await publish(page, name);
            await toast(page, `Published "${name}".`).waitFor();
            const tip = pane(page).getByRole("button", { name: "Publish changes" }).or(pane(page).getByText("Published.")).first();
            await tip.waitFor();
            expect(calls(served, "publish_saved_modlist")).toHaveLength(index + 1);
        }
        const registry = (await cloud.tree()).current!.registry as Record<string, { content: { name: string } }>;
        expect(Object.values(registry).map((record) => record.content.name).sort()).toEqual(names.slice(0, 5).sort());
        await card(page, "Six").click();
        const button = pane(page).getByRole("button", { name: "Publish", exact: true });
        await expect.poll(() => button.getAttribute("title"), { timeout: 15_000 }).toBe("5 of 5 published");
        await button.click();
        await toast(page, "You can publish up to 5 modlists. Unpublish one first.").waitFor();
        expect(await toast(page, "Can't publish right now").count()).toBe(1);
        expect(calls(served, "publish_saved_modlist")).toHaveLength(5);
        await keepScreenshot(page, "community-publish-limit");
    });

    it("names two lists gaining followers in one toast, and closing it acknowledges both", async () => {
        const { page, served, cloud } = await open({ lists: [saved("Alpha"), saved("Beta")] });
        await publish(page, "Alpha");
        await toast(page, 'Published "Alpha".').waitFor();
        await publish(page, "Beta");
        await toast(page, 'Published "Beta".').waitFor();
        const trees = await cloud.tree();
        const ids = Object.keys(trees.current!.registry as object).sort();
        const followers = Object.fromEntries(ids.map((id) => [id, { someone: 1767200000000 }]));
        trees.current!.modlistSubscriptions = followers;
        trees.current!.modlistSubscriptionNotices = followers;
        await cloud.seed(trees);
        await page.reload();
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Modlists" }).click();
        const notice = toast(page, "New followers");
        await notice.waitFor();
        expect(await notice.textContent()).toMatch(/(Alpha \(\+1\), Beta \(\+1\))|(Beta \(\+1\), Alpha \(\+1\))/);
        await keepScreenshot(page, "community-new-followers");
        await notice.getByRole("button", { name: "Close notification" }).click();
        await expect.poll(() => calls(served, "acknowledge_subscriber_notices").length, { timeout: 15_000 }).toBe(1);
        const sent = calls(served, "acknowledge_subscriber_notices")[0]!;
        for (const id of ids) expect(sent).toContain(id);
        await expect.poll(async () => (await cloud.tree()).current!.modlistSubscriptionNotices ?? null, { timeout: 15_000 }).toBeNull();
    });

    it("follows a community list as a saved copy and gets the update once its revision rises", async () => {
        const { page, served, cloud } = await open({ registry: { aaaa: registryRecord("Ann's pack", 1, ["carts"]) } });
        const community = page.getByRole("region", { name: "From the community" });
        const online = card(page, "Ann's pack");
        await online.waitFor();
        expect(await community.textContent()).toContain("1 of 1 online");
        // Opening a community entry loads it in Add mode, from its registry id.
        await online.dblclick();
        const load = page.getByRole("dialog");
        await load.getByRole("radio", { name: /Add to my mods/ }).waitFor();
        expect(await load.getByRole("radio", { name: /Add to my mods/ }).isChecked()).toBe(true);
        expect(calls(served, "preview_modlist").at(-1)).toContain('"online":"aaaa"');
        await load.getByRole("button", { name: "Cancel" }).click();
        await load.waitFor({ state: "detached" });
        await online.click();
        // Another player's text is drawn as text.
        expect(await pane(page).locator(".modlist-details__description").textContent()).toBe("Ann's <b>list</b>");
        await pane(page).getByRole("button", { name: "Follow", exact: true }).click();
        await toast(page, `Following "Ann's pack".`).waitFor();
        await pane(page).getByRole("button", { name: "Show my copy" }).click();
        const copy = cardTitled(page.getByRole("region", { name: "Saved modlists" }), "Ann's pack");
        await copy.getByLabel("Following").waitFor();

        const trees = await cloud.tree();
        trees.current!.registry.aaaa = registryRecord("Ann's pack", 2, ["carts", "barrels"]);
        trees.current!.registrySummaries.aaaa = trees.current!.registry.aaaa;
        await cloud.seed(trees);
        await community.getByRole("button", { name: "Refresh online modlists" }).click();
        await expect.poll(() => cardTitled(community, "Ann's pack").textContent(), { timeout: 15_000 }).toContain("Revision 2");
        // The refresh reads the stored lists again too, so the copy shows the update at once.
        await expect.poll(() => copy.textContent(), { timeout: 15_000 }).toContain("Update available");
        await copy.click();
        const getUpdate = pane(page).getByRole("button", { name: "Get the update" });
        await getUpdate.waitFor();
        await keepScreenshot(page, "community-followed-copy");
        await getUpdate.click();
        await toast(page, `Updated "Ann's pack".`).waitFor();
        expect(calls(served, "sync_subscription")).toHaveLength(1);
        await expect.poll(() => pane(page).getByText("Following (revision 2).").count(), { timeout: 15_000 }).toBe(1);
    });

    it("shows only the offline line in offline mode and calls no cloud command", async () => {
        const { page, served } = await open({ lists: [saved("Solo")], offline: true });
        const community = page.getByRole("region", { name: "From the community" });
        expect(await community.textContent()).toContain("Offline mode is on.");
        await card(page, "Solo").click();
        expect(await pane(page).getByRole("button", { name: "Publish", exact: true }).getAttribute("title")).toBe("Turn off offline mode to publish.");
        for (const command of CLOUD_COMMANDS) expect(calls(served, command)).toEqual([]);
    });

    it("opens the details of a community list of 9,999 mods without a long task", async () => {
        const mods = Array.from({ length: 9999 }, (_, index) => `bigmod${String(index).padStart(4, "0")}`);
        const { page } = await open({ registry: { bbbb: registryRecord("Huge pack", 1, mods) } });
        const online = card(page, "Huge pack");
        await online.waitFor();
        await watchLongTasks(page);
        await online.click();
        const table = pane(page).getByRole("grid", { name: "Mods in this modlist" });
        await table.getByRole("row").nth(1).waitFor();
        expect(await table.getAttribute("aria-rowcount")).toBe("10000");
        // Only the rows in view and a margin are drawn; the cards' lookup answers and is drawn too.
        expect(await table.locator("[data-row-key]").count()).toBeLessThan(100);
        await expect.poll(() => table.locator(".mod-table__cell--library").first().textContent(), { timeout: 60_000 }).not.toBe("…");
        // The keyboard reaches the last of them.
        await table.focus();
        await page.keyboard.press("End");
        await expect.poll(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.rowKey)).toBe("bigmod9998");
        await page.waitForTimeout(500);
        expect(await longTasks(page)).toEqual([]);
        await keepScreenshot(page, "community-huge-list");
    });

    it("draws a community of 100,000 lists virtually, without a long task while it scrolls", async () => {
        const summaries: Record<string, unknown> = {};
        for (let index = 0; index < 100_000; index += 1) {
            summaries[`r${String(index).padStart(6, "0")}`] = {
                revision: 1,
                updatedAt: "2026-03-01T10:00:00.000000Z",
                content: {
                    name: `List ${index}`,
                    uploader: `Player ${index}`,
                    uploaderId: `p${index}`,
                    mods: [{ modId: "carts", version: "1.0.0" }],
                },
            };
        }
        const { page } = await open({ summaries });
        const community = page.getByRole("region", { name: "From the community" });
        await card(page, "List 0").waitFor({ timeout: 250_000 });
        expect(await community.locator(".modlist-card").count()).toBeLessThan(200);
        await watchLongTasks(page);
        // Scrolling down draws the cards now in view, and still only a screen of them.
        const scroller = page.locator(".modlists-scroll");
        for (const fraction of [0.25, 0.5, 1]) {
            await scroller.evaluate((box, to) => box.scrollTo({ top: box.scrollHeight * to }), fraction);
            await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            expect(await community.locator(".modlist-card").count()).toBeLessThan(200);
        }
        await card(page, "List 99999").waitFor();
        await page.waitForTimeout(500);
        expect((await longTasks(page)).filter((duration) => duration > 100)).toEqual([]);
        await keepScreenshot(page, "community-100000-lists");
    }, 300_000);
});
