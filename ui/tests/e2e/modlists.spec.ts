// The Modlists page in chromium against `tovrin-devtool serve` and the fake Mod DB, on the
// fixture home of modlistsFixture.ts: the sections and card icons, saving the current mods over
// a list of the same name, export and import, switching to a list and showing the backup it made,
// Quick switch on a group with an open conflict, the Library column and the switch offer after a
// Quick switch, a dropped file, server commands without the hostile entry, deleting two lists,
// an icon change that outlasts a reload, and the cards and a list's mods table used from the
// keyboard. Dialog answers are scripted; calls are checked in serve's command log lines.
// Pictures go to test-results/.
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { startFakeModDb, type FakeModDb } from "./modsFixture";
import { writeModlistsHome } from "./modlistsFixture";
import { keepScreenshot, skipsForMissingPrerequisite, startServe, type Served } from "./serveHarness";
import { cardTitled } from "./cards";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the Modlists page");

interface Opened {
    page: Page;
    served: Served;
}

describe.skipIf(skipped)("the Modlists page", () => {
    let served: Served | null = null;
    let moddb: FakeModDb | null = null;
    afterEach(async (context) => {
        if (context.task.result?.state === "fail") console.log(served?.serverLog().slice(-4000));
        await served?.stop();
        await moddb?.stop();
        served = null;
        moddb = null;
    });

    async function open(dialogs: unknown[] = [], storage: Record<string, string> = {}): Promise<Opened> {
        moddb = await startFakeModDb();
        served = await startServe({ prepare: writeModlistsHome, dialogs, env: { TOVRIN_MODDB_BASE: moddb.base } });
        const context = await served.browser.newContext({
            viewport: { width: 1600, height: 1000 },
            permissions: ["clipboard-read", "clipboard-write"],
        });
        if (Object.keys(storage).length > 0) {
            await context.addInitScript((entries) => {
                for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
            }, storage);
        }
        const page = await context.newPage();
        await page.goto(served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        return { page, served };
    }

    const toModlists = async (page: Page) => {
        await page.getByRole("navigation", { name: "Main navigation" }).getByRole("button", { name: "Modlists" }).click();
        await page.getByRole("heading", { name: "Saved modlists (4)" }).waitFor();
    };
    const card = (page: Page, name: string) => cardTitled(page, name);
    const dialog = (page: Page) => page.getByRole("dialog");
    const toasts = (page: Page) =>
        page.getByRole("region", { name: "Notifications" }).locator(".toast:not(.toast--leaving)");
    const sent = (log: string, command: string): unknown[] =>
        [...log.matchAll(new RegExp(`Command ${command} (\\{.*\\})`, "g"))].map((match) => JSON.parse(match[1]!));
    const listsFolder = (s: Served) => join(s.folders.managerFolder, "Modlists");
    const menuItem = (page: Page, label: string) => page.getByRole("menuitem", { name: label, exact: true });

    it("shows the sections, the group stacked and the icon glyphs", async () => {
        const { page } = await open();
        await toModlists(page);
        await page.getByRole("button", { name: "Backups (1)" }).click();
        await card(page, "Before the update").waitFor();
        expect(await card(page, "Friends server").locator(".icon-tile--stacked").count()).toBe(1);
        const glyph = card(page, "Survival").locator('[data-icon="md-castle"] .icon-glyph');
        await glyph.waitFor();
        await expect.poll(() => page.evaluate(() => document.fonts.check('38px "Tovrin Icons"'))).toBe(true);
        // The glyph is drawn by the icon font: it has a width of its own, not an empty box's.
        expect(await glyph.evaluate((element) => getComputedStyle(element).fontFamily)).toContain("Tovrin Icons");
        expect(await card(page, "Friends server").textContent()).toContain("Group of 3 lists");
        expect(await card(page, "Friends server").textContent()).toContain("1 to check");
        await keepScreenshot(page, "modlists-sections");
    });

    it("replaces a saved list named in other letter case, but not a backup", async () => {
        const { page, served } = await open();
        await page.getByRole("button", { name: "Save current mods…" }).click();
        const name = dialog(page).getByRole("textbox", { name: "Name your modlist" });
        await expect.poll(() => name.evaluate((field) => field === document.activeElement)).toBe(true);
        await name.fill("before the UPDATE");
        await dialog(page).getByRole("button", { name: "Save modlist" }).waitFor();
        await name.fill("survival");
        await dialog(page).getByText("Replaces the modlist with this name.").waitFor();
        await keepScreenshot(page, "modlists-save-dialog");
        await dialog(page).getByRole("button", { name: "Replace" }).click();
        await toasts(page).filter({ hasText: 'Saved "survival" (3 mods).' }).waitFor();
        expect(sent(served.serverLog(), "save_modlist")[0]).toMatchObject({ request: { name: "survival", overwrite: true } });
        const saved = JSON.parse(readFileSync(join(listsFolder(served), "Survival.json"), "utf8"));
        expect(saved.mods.map((entry: { modId: string }) => entry.modId).sort()).toEqual(["barrels", "carts", "lanterns"]);
        // The icon of the replaced file stays.
        expect(saved.icon).toBe("md-castle");
    });

    it("exports under a safe name, and imports a PDF the manager made", async () => {
        const out = mkdtempSync(join(tmpdir(), "tovrin-modlist-files-"));
        const jsonPath = join(out, "a_b_c.json");
        const pdfPath = join(out, "survival.pdf");
        // Export JSON, export PDF, confirm the delete, then pick the PDF to import.
        const { page: p, served: s } = await open([jsonPath, pdfPath, true, pdfPath]);
        await toModlists(p);
        await card(p, "a/b:c").click({ button: "right" });
        await menuItem(p, "Export JSON…").click();
        await toasts(p).filter({ hasText: `Exported to ${jsonPath}` }).waitFor();
        expect(s.serverLog()).toMatch(/dialog\|save \{[^\n]*"defaultPath":"a_b_c\.json"/);
        expect(JSON.parse(readFileSync(jsonPath, "utf8")).name).toBe("a/b:c");
        await card(p, "Survival").click({ button: "right" });
        await menuItem(p, "Export PDF…").click();
        await toasts(p).filter({ hasText: `Exported to ${pdfPath}` }).waitFor();
        await card(p, "Survival").click({ button: "right" });
        await menuItem(p, "Delete…").click();
        await expect.poll(() => existsSync(join(listsFolder(s), "Survival.json"))).toBe(false);
        await p.getByRole("button", { name: "Import file…" }).click();
        await toasts(p).filter({ hasText: 'Imported "Survival".' }).waitFor();
        expect(sent(s.serverLog(), "import_modlist")[0]).toEqual({ path: pdfPath, overwrite: false });
        await expect.poll(() => card(p, "Survival").getAttribute("aria-pressed")).toBe("true");
        rmSync(out, { recursive: true, force: true });
    });

    it("switches to a list, reports what it did and shows the backup it made", async () => {
        const { page, served } = await open();
        await toModlists(page);
        await card(page, "Survival").dblclick();
        await dialog(page).getByText("Remove 1 mod not in the list").waitFor();
        await keepScreenshot(page, "modlists-load-preview");
        await dialog(page).getByRole("button", { name: "Switch", exact: true }).click();
        const report = dialog(page).getByText(/^Done: /);
        await report.waitFor({ timeout: 20_000 });
        expect(await report.textContent()).toMatch(/moved 1 to/);
        const mods = readdirSync(join(served.folders.dataFolder, "Mods")).sort();
        expect(mods).toEqual(["barrels.zip", "carts.zip"]);
        await dialog(page).getByRole("button", { name: "Show backup of previous mods" }).click();
        const backup = page.locator('.modlist-card[aria-pressed="true"]');
        await backup.waitFor();
        expect(await backup.getAttribute("data-card")).toMatch(/^Backups\//);
        expect(await page.getByRole("heading", { name: /^Backups \(2\)$/ }).count()).toBe(1);
        await card(page, "Survival").click();
        await page.getByRole("grid", { name: "Mods in this modlist" }).getByText("carts").first().waitFor();
        await keepScreenshot(page, "modlists-details");
    });

    it("records a conflict choice, keeps a missing member when editing a group, and updates a list with the enabled mods", async () => {
        const { page, served } = await open([true]);
        await toModlists(page);
        await card(page, "Friends server").click();
        const pane = page.getByRole("complementary", { name: "Modlist details" });
        await pane.getByText("Gone (missing)").waitFor();
        const choice = pane.getByRole("combobox");
        expect(await choice.locator("option").allTextContents()).toEqual(["Survival: 1.0.0", "a/b:c: 1.1.0"]);
        await choice.selectOption({ label: "a/b:c: 1.1.0" });
        await expect
            .poll(() => JSON.parse(readFileSync(join(listsFolder(served), "Friends server.tovringroup"), "utf8")).conflictResolutions)
            .toEqual({ carts: "a_b_c.json" });

        await pane.getByRole("button", { name: "Edit group…" }).click();
        const editor = dialog(page);
        await editor.getByRole("heading", { name: 'Edit group "Friends server"' }).waitFor();
        const missing = editor.locator("label", { hasText: "missing file" });
        expect(await missing.locator("input").isChecked()).toBe(true);
        await editor.getByRole("textbox", { name: "Description" }).fill("For the server");
        await editor.getByRole("button", { name: "Save group" }).click();
        await expect.poll(() => dialog(page).count()).toBe(0);
        const group = JSON.parse(readFileSync(join(listsFolder(served), "Friends server.tovringroup"), "utf8"));
        expect(group.members).toEqual(["Survival.json", "a_b_c.json", "Gone.json"]);
        expect(group.description).toBe("For the server");

        await card(page, "a/b:c").click({ button: "right" });
        await menuItem(page, "Update with enabled mods…").click();
        await toasts(page).filter({ hasText: 'Updated "a/b:c": 3 mods.' }).waitFor();
        expect(served.serverLog()).toContain('Replace the mods in \\"a/b:c\\" with your enabled mods?');
        const updated = JSON.parse(readFileSync(join(listsFolder(served), "a_b_c.json"), "utf8"));
        expect(updated.mods.map((entry: { modId: string }) => entry.modId).sort()).toEqual(["barrels", "carts", "lanterns"]);
    });

    it("reviews a Quick switch on a group with a conflict nobody resolved", async () => {
        const { page, served } = await open([], { "tovrin-layout:modlist-quick-switch": '"keep-configs"' });
        await toModlists(page);
        await card(page, "Friends server").click({ button: "right" });
        await menuItem(page, "Quick switch").click();
        await dialog(page).getByText("1 mod listed differently in the group.").waitFor();
        expect(await dialog(page).getByRole("button", { name: "Switch", exact: true }).isEnabled()).toBe(true);
        expect(sent(served.serverLog(), "apply_modlist")).toHaveLength(0);
    });

    it("starts a Quick switch at once for a list picked on the Installed mods page", async () => {
        const { page, served } = await open([], { "tovrin-layout:modlist-quick-switch": '"keep-configs"' });
        await page.getByRole("button", { name: "Load a modlist…" }).click();
        const picker = dialog(page);
        await picker.getByRole("heading", { name: "Load a modlist" }).waitFor();
        // Backups are not offered.
        expect(await picker.locator(".modlist-card").count()).toBe(4);
        await cardTitled(picker, "Survival").click();
        await toasts(page).filter({ hasText: 'Switched to "Survival".' }).waitFor({ timeout: 20_000 });
        expect(await dialog(page).count()).toBe(0);
        expect(sent(served.serverLog(), "apply_modlist")[0]).toEqual({
            source: { id: "Modlists/Survival.json", file: null, online: null },
            mode: "replace",
            importConfigs: false,
        });
        expect(readdirSync(join(served.folders.dataFolder, "Mods")).sort()).toEqual(["barrels.zip", "carts.zip"]);
        expect(await page.evaluate(() => localStorage.getItem("tovrin-layout:modlist-recent-picks"))).toBe(
            JSON.stringify(JSON.stringify(["Modlists/Survival.json"])),
        );
    });

    it("after a Quick switch the list's table shows what is installed now, and the active list offers no switch", async () => {
        const { page } = await open([], { "tovrin-layout:modlist-quick-switch": '"keep-configs"' });
        await toModlists(page);
        await card(page, "a/b:c").click();
        const pane = page.getByRole("complementary", { name: "Modlist details" });
        const library = (modId: string) =>
            pane.locator(`[role="row"][data-mod-id="${modId}"] .mod-table__cell--library`);
        await expect.poll(() => library("carts").textContent()).toBe("Other version");
        await pane.getByRole("button", { name: "Quick switch" }).click();
        await toasts(page).filter({ hasText: 'Switched to "a/b:c".' }).waitFor({ timeout: 20_000 });
        // The cards were read before the switch; they are read again with the installed mods.
        await expect.poll(() => library("carts").textContent(), { timeout: 5_000 }).toBe("Installed");
        expect(await library("lanterns").textContent()).toBe("Installed");
        await pane.getByText("Active", { exact: true }).waitFor();
        expect(await pane.getByRole("button", { name: /^(Quick switch|Switch to this…)$/ }).count()).toBe(0);
        await card(page, "a/b:c").click({ button: "right" });
        await menuItem(page, "Load…").waitFor();
        expect(await page.getByRole("menuitem", { name: /^(Quick switch|Switch to this…)$/ }).count()).toBe(0);
    });

    it("opens the load dialog in Add for a dropped PDF and leaves the text file alone", async () => {
        const { page, served } = await open();
        const dropped = await fetch(`${served.origin}/__test/drop`, {
            method: "POST",
            headers: { "X-Tovrin-Token": served.token, "Content-Type": "application/json" },
            body: JSON.stringify({ paths: ["/downloads/notes.txt", "/downloads/list.PDF"] }),
        });
        expect(dropped.status).toBe(204);
        await dialog(page).getByRole("heading", { name: 'Load "list.PDF"' }).waitFor();
        expect(await dialog(page).getByRole("radio", { name: /Add to my mods/ }).isChecked()).toBe(true);
        // The preview read the dropped path itself (no such file here), and nothing else was dropped.
        await dialog(page).getByText("/downloads/list.PDF: No such file or directory", { exact: false }).waitFor();
        expect(served.serverLog()).not.toContain("notes.txt: ");
    });

    it("copies server commands without the hostile entry, deletes two lists and keeps a new icon", async () => {
        const { page, served } = await open([true]);
        await toModlists(page);
        await card(page, "Shared by Bo").click({ button: "right" });
        await menuItem(page, "Copy server commands").click();
        await toasts(page).filter({ hasText: "Copied server install commands." }).waitFor();
        expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
            "/moddb install carts@1.0.0\n/moddb install barrels@1.0.0",
        );

        await card(page, "Survival").click();
        await page.getByRole("button", { name: "Change icon" }).click();
        await dialog(page).getByRole("searchbox", { name: "Search icons" }).fill("sword cross");
        await dialog(page).getByRole("button", { name: "Plum" }).click();
        await keepScreenshot(page, "modlists-icon-picker");
        await dialog(page).getByRole("button", { name: "Sword cross" }).dblclick();
        await card(page, "Survival").locator('[data-icon="md-sword_cross"]').waitFor();
        expect(sent(served.serverLog(), "set_modlist_icon")[0]).toEqual({
            id: "Modlists/Survival.json",
            icon: "md-sword_cross",
            color: "plum",
        });
        await page.reload();
        await toModlists(page);
        await card(page, "Survival").locator('[data-icon="md-sword_cross"]').waitFor();

        await card(page, "Survival").click();
        await card(page, "a/b:c").click({ modifiers: ["Control"] });
        await page.getByText("2 selected").waitFor();
        await page.keyboard.press("Delete");
        await expect.poll(() => readdirSync(listsFolder(served)).sort()).toEqual([
            "Friends server.tovringroup",
            "Shared by Bo.json",
        ]);
        expect(served.serverLog()).toContain("Move 2 items to the Trash?");
        const trash = readdirSync(join(served.folders.home, ".local/share/Trash/files")).sort();
        expect(trash).toEqual(["Survival.json", "a_b_c.json"]);
    });

    it("selects a focused card with Space, and uses a list's mods table from the keyboard", async () => {
        const { page } = await open();
        await toModlists(page);
        const pane = page.getByRole("complementary", { name: "Modlist details" });
        await card(page, "Survival").focus();
        await page.keyboard.press("Space");
        await expect.poll(() => card(page, "Survival").getAttribute("aria-pressed")).toBe("true");
        await pane.getByRole("heading", { name: "Survival" }).waitFor();
        await card(page, "Shared by Bo").focus();
        await page.keyboard.press("Control+Space");
        await pane.getByText("2 selected").waitFor();
        await page.keyboard.press("Space");
        await pane.getByRole("heading", { name: "Shared by Bo" }).waitFor();
        expect(await card(page, "Survival").getAttribute("aria-pressed")).toBe("false");

        const table = pane.getByRole("grid", { name: "Mods in this modlist" });
        await table.getByRole("row").nth(1).waitFor();
        await table.focus();
        const focused = () => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.modId ?? null);
        const order = await table.locator("[data-row-key]").evaluateAll((rows) => rows.map((row) => (row as HTMLElement).dataset.modId));
        expect(await focused()).toBe(order[0]);
        await page.keyboard.press("Space");
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Shift+Space");
        await expect.poll(() => table.locator('[aria-selected="true"]').count()).toBe(2);
        await page.keyboard.press("Shift+F10");
        const menu = page.getByRole("menu", { name: /^Actions for / });
        await menu.getByRole("menuitem", { name: "Copy 2 mod IDs" }).waitFor();
        await page.keyboard.press("Escape");
        expect(await focused()).toBe(order[1]);
        // Enter opens the focused mod's Mod DB page: serve, which has no window to open it from,
        // refuses, and the page shows that.
        await page.keyboard.press("Home");
        for (let step = 0; step < order.length && (await focused()) !== "carts"; step += 1) await page.keyboard.press("ArrowDown");
        expect(await focused()).toBe("carts");
        await expect.poll(() => table.locator(".mod-table__cell--library").first().textContent()).not.toBe("…");
        await page.keyboard.press("Enter");
        await toasts(page).filter({ hasText: "nothing can be opened without the manager's window" }).waitFor();
    });
});
