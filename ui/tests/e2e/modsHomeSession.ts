// One test's manager on the fixture home of modsFixture.ts: the fake Mod DB, `tovrin-devtool
// serve` pointed at it, and a page opened once the first Mod DB refresh has answered. `stop` ends
// whatever was started and, for a failed test, shows what the back end said meanwhile.
import type { Page } from "playwright-core";
import { startFakeModDb, writeModsHome, type FakeModDb } from "./modsFixture";
import { startServe, type Served } from "./serveHarness";

export interface ModsHomeOptions {
    /** Answers for the page's dialogs, in the order it opens them. */
    dialogs?: unknown[];
    /** How long the fake Mod DB takes to send a download. */
    downloadDelayMs?: number;
    viewport: { width: number; height: number };
}

export class ModsHomeSession {
    private served: Served | null = null;
    private moddb: FakeModDb | null = null;

    async open(options: ModsHomeOptions): Promise<{ page: Page; served: Served; moddb: FakeModDb }> {
        const moddb = await startFakeModDb(options.downloadDelayMs ?? 0);
        this.moddb = moddb;
        const served = await startServe({
            prepare: writeModsHome,
            dialogs: options.dialogs,
            env: { TOVRIN_MODDB_BASE: moddb.base },
        });
        this.served = served;
        const context = await served.browser.newContext({ viewport: options.viewport });
        const page = await context.newPage();
        await page.goto(served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        // The first Mod DB refresh has answered once the updates are counted.
        await page.getByRole("button", { name: "Manage updates (3)" }).waitFor();
        return { page, served, moddb };
    }

    async stop(failed: boolean): Promise<void> {
        if (failed) console.log(this.served?.serverLog().slice(-4000));
        await this.served?.stop();
        await this.moddb?.stop();
        this.served = null;
        this.moddb = null;
    }
}
