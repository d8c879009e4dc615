// The home the page-wide tests open: the Modlists fixture home with three world saves, two config
// files and a game where detection finds it, the browser tests' fake Mod DB, and two game
// profiles; a test may add to the home and the settings.
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { writeBrowseModDb } from "./browseFixture";
import { gameLibraryBytes } from "./communityFixture";
import { writeModlistsHome } from "./modlistsFixture";
import { startFakeModDbWith, type FakeModDb } from "./modsFixture";
import { startServe, type HomeFolders, type Served } from "./serveHarness";

/**
 * The Modlists home with three world saves, two config files (one that doesn't parse) and a game
 * where detection looks, deep enough that its executable's path is long.
 */
export function writeLayoutsHome(folders: HomeFolders): void {
    writeModlistsHome(folders);
    const game = join(folders.home, ".local/share/vintagestory");
    mkdirSync(game, { recursive: true });
    writeFileSync(join(game, "VintagestoryAPI.dll"), gameLibraryBytes("1.21.5"));
    writeFileSync(join(game, "Vintagestory"), "#!/bin/sh\n");
    chmodSync(join(game, "Vintagestory"), 0o755);
    const saves = join(folders.dataFolder, "Saves");
    mkdirSync(saves, { recursive: true });
    for (const name of ["Fjord", "Tundra", "Old coast"]) writeFileSync(join(saves, `${name}.vcdbs`), `${name} world bytes`);
    const configs = join(folders.dataFolder, "ModConfig");
    mkdirSync(configs, { recursive: true });
    writeFileSync(join(configs, "carts.json"), '{"speed": 1.5, "enabled": true, "name": "carts", "mode": "fast"}\n');
    writeFileSync(join(configs, "broken.json"), '{"speed": 1.5,\n');
}

export interface LayoutsHomeOptions {
    /** Writes more into the home after the layouts home is written. */
    prepare?: (folders: HomeFolders) => void;
    /** Settings over the home's own. */
    settings?: Record<string, unknown>;
}

/** One test's manager on the layouts home and the Mod DB it asks, opened at `viewport`. */
export class LayoutsHome {
    private served: Served | null = null;
    private moddb: FakeModDb | null = null;

    async open(viewport: { width: number; height: number }, options: LayoutsHomeOptions = {}): Promise<Page> {
        this.moddb = await startFakeModDbWith(writeBrowseModDb);
        this.served = await startServe({
            prepare: (folders) => {
                writeLayoutsHome(folders);
                options.prepare?.(folders);
            },
            settings: {
                targetGameVersion: "1.21.0",
                profiles: ["Default", "Server world"].map((name) => ({
                    name,
                    gameDirectory: null,
                    dataDirectory: null,
                    targetGameVersion: null,
                    customShortcutPath: null,
                })),
                activeProfile: "Server world",
                ...options.settings,
            },
            env: { TOVRIN_MODDB_BASE: this.moddb.base },
        });
        const context = await this.served.browser.newContext({ viewport });
        const page = await context.newPage();
        await page.goto(this.served.url);
        await page.getByRole("grid", { name: "Installed mods" }).waitFor();
        return page;
    }

    /** Ends both; for a failed test, first shows what the back end said. */
    async close(failed: boolean): Promise<void> {
        if (failed) console.log(this.served?.serverLog().slice(-4000));
        await Promise.all([this.served?.stop(), this.moddb?.stop()]);
        this.served = this.moddb = null;
    }
}

