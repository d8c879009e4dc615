// The fixture home of the Worlds, launch and Settings browser tests: a data folder with two mods,
// two world saves in Saves/ and a saved modlist, a game folder whose "Vintagestory" is a fake
// game (a script that writes down how it was started, then exits), and a fake Mod DB that knows
// game versions. The fixture's worlds are linked through the real commands once the page
// runs: one to a list that doesn't exist (any more), one to the saved list, which holds only one
// of the two installed mods and so needs changes.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { modZip, startFakeModDbWith, type FakeModDb } from "./modsFixture";
import { writeBrowseModDb } from "./browseFixture";
import { startServe, waitForLiveFrame, type HomeFolders, type Served } from "./serveHarness";

export const WORLDS = { fjord: "Fjord", tundra: "Tundra" } as const;
export const SAVED_LIST = { id: "Modlists/Farming.json", name: "Farming" } as const;
export const GONE_LIST_ID = "Modlists/Deleted list.json";

const FAKE_GAME = `#!/usr/bin/python3
import json, os, sys
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "record.json.tmp"), "w") as out:
    json.dump({"args": sys.argv[1:], "cwd": os.getcwd()}, out)
os.rename(os.path.join(here, "record.json.tmp"), os.path.join(here, "record.json"))
`;

export function gameFolder(folders: HomeFolders): string {
    return join(folders.home, "game");
}

export function savesFolder(folders: HomeFolders): string {
    return join(folders.dataFolder, "Saves");
}

/** How the fake game was last started, once it was. */
export function fakeGameRecord(folders: HomeFolders): { args: string[]; cwd: string } | null {
    const record = join(gameFolder(folders), "record.json");
    return existsSync(record) ? JSON.parse(readFileSync(record, "utf8")) : null;
}

export function writeWorldsHome(folders: HomeFolders): void {
    const mods = join(folders.dataFolder, "Mods");
    mkdirSync(mods, { recursive: true });
    writeFileSync(join(mods, "carts.zip"), modZip({ modid: "carts", name: "Carts", version: "1.0.0" }));
    writeFileSync(join(mods, "barrels.zip"), modZip({ modid: "barrels", name: "Barrels", version: "1.0.0" }));
    writeFileSync(
        join(folders.dataFolder, "clientsettings.json"),
        JSON.stringify({ stringSettings: { playername: "Tester" }, stringListSettings: { disabledMods: [] } }),
    );
    mkdirSync(savesFolder(folders), { recursive: true });
    writeFileSync(join(savesFolder(folders), `${WORLDS.fjord}.vcdbs`), "fjord world bytes");
    writeFileSync(join(savesFolder(folders), `${WORLDS.tundra}.vcdbs`), "tundra world bytes");

    const lists = join(folders.managerFolder, "Modlists");
    mkdirSync(lists, { recursive: true });
    writeFileSync(
        join(lists, "Farming.json"),
        JSON.stringify({ name: SAVED_LIST.name, mods: [{ modId: "carts", version: "1.0.0", isActive: true }] }),
    );

    mkdirSync(gameFolder(folders), { recursive: true });
    const game = join(gameFolder(folders), "Vintagestory");
    writeFileSync(game, FAKE_GAME);
    chmodSync(game, 0o755);
}

/**
 * The settings file of the fixture: the game folder named, no backup before each launch, and
 * detailed logging, so that the log names every command the page sends.
 */
export function worldsSettings(folders: HomeFolders): Record<string, unknown> {
    return { gameDirectory: gameFolder(folders), autoDataBackups: false, verboseLogging: true };
}

/** Calls one command through the page's shell object, as the page itself would. */
export function invoke<T>(page: Page, command: string, args: Record<string, unknown> = {}): Promise<T> {
    return page.evaluate(
        ([name, values]) =>
            (window as unknown as { __TOVRIN_SHELL__: { invoke(c: string, a: unknown): Promise<unknown> } }).__TOVRIN_SHELL__.invoke(
                name,
                values,
            ),
        [command, args] as const,
    ) as Promise<T>;
}

/** Links Fjord to the list that doesn't exist and Tundra to the saved list. */
export async function linkFixtureWorlds(page: Page): Promise<void> {
    const worlds = await invoke<{ id: string; name: string }[]>(page, "list_worlds");
    const id = (name: string) => worlds.find((world) => world.name === name)!.id;
    await invoke(page, "link_world_modlist", { id: id(WORLDS.fjord), modlist: GONE_LIST_ID });
    await invoke(page, "link_world_modlist", { id: id(WORLDS.tundra), modlist: SAVED_LIST.id });
}

/** A fake Mod DB with the browser tests' catalogue, which knows the game versions 1.21.0 and 1.20.12. */
export function startVersionsModDb(): Promise<FakeModDb> {
    return startFakeModDbWith(writeBrowseModDb);
}

export interface WorldsHomeOptions {
    /** Answers for the page's dialogs, in the order it opens them. */
    dialogs?: unknown[];
    /** Further settings of the manager's settings file. */
    settings?: (folders: HomeFolders) => Record<string, unknown>;
    /** The Mod DB's address; a closed loopback port unless given. */
    moddbBase?: string;
}

/** One test's manager on the fixture home, with a page of 1500 × 950 opened on it. */
export class WorldsHomeSession {
    private served: Served | null = null;

    async open(options: WorldsHomeOptions = {}): Promise<{ page: Page; served: Served }> {
        const served = await startServe({
            prepare: writeWorldsHome,
            dialogs: options.dialogs,
            settings: (folders) => ({ ...worldsSettings(folders), ...options.settings?.(folders) }),
            env: options.moddbBase ? { TOVRIN_MODDB_BASE: options.moddbBase } : {},
        });
        this.served = served;
        const context = await served.browser.newContext({ viewport: { width: 1500, height: 950 } });
        const page = await context.newPage();
        await page.goto(served.url);
        await waitForLiveFrame(page);
        return { page, served };
    }

    async stop(failed: boolean): Promise<void> {
        if (failed) console.log(this.served?.serverLog().slice(-4000));
        await this.served?.stop();
        this.served = null;
    }
}

/** The arguments of every logged call of `command`, in order. */
export function loggedCalls(served: Served, command: string): unknown[] {
    const pattern = new RegExp(`Command ${command} (\\{.*\\})`);
    return served
        .serverLog()
        .split("\n")
        .map((line) => pattern.exec(line)?.[1])
        .filter((found): found is string => found !== undefined)
        .map((found) => JSON.parse(found));
}
