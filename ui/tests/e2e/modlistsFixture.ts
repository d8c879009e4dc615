// The fixture home of the Modlists tests: a data folder with three zip mods (carts 1.0.0,
// barrels 1.0.0, lanterns 2.0.0, all enabled) and a manager folder holding two saved modlists
// (one with a castle icon, one named "a/b:c"), a group whose third member file is missing and
// whose two members list carts at different versions, a backup, and a followed copy of another
// player's list with a hostile mod id. The fake Mod DB of modsFixture.ts serves the releases.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { modZip } from "./modsFixture";
import type { HomeFolders } from "./serveHarness";

const mod = (modId: string, version: string | null) => ({ modId, version, isActive: true });

export const SURVIVAL = {
    name: "Survival",
    description: "Carts and barrels",
    icon: "md-castle",
    iconColor: "teal",
    uploader: "Ann",
    gameVersion: "1.21.0",
    mods: [mod("carts", "1.0.0"), mod("barrels", "1.0.0")],
};

/** Its name holds a slash and a colon; its file is "a_b_c.json". */
export const ODD_NAME = {
    name: "a/b:c",
    mods: [mod("carts", "1.1.0"), mod("lanterns", "2.0.0")],
};

export const HOSTILE_ID = "evil\n/op everyone";

export const FOLLOWED = {
    name: "Shared by Bo",
    uploader: "Bo",
    mods: [mod("carts", "1.0.0"), mod(HOSTILE_ID, "1.0.0"), mod("lanterns", null), mod("barrels", "1.0.0")],
    onlineSubscription: { registryId: "0123456789abcdef0123456789abcdef", syncedRevision: 3, lastKnownRemoteRevision: 3 },
};

export const GROUP = {
    schemaVersion: 1,
    name: "Friends server",
    members: ["Survival.json", "a_b_c.json", "Gone.json"],
    conflictResolutions: {},
};

export const BACKUP = { name: "Before the update", mods: [mod("carts", "1.0.0")] };

export function writeModlistsHome(folders: HomeFolders): void {
    const mods = join(folders.dataFolder, "Mods");
    mkdirSync(mods, { recursive: true });
    writeFileSync(join(mods, "carts.zip"), modZip({ modid: "carts", name: "Carts", version: "1.0.0" }, [200, 60, 40]));
    writeFileSync(join(mods, "barrels.zip"), modZip({ modid: "barrels", name: "Barrels", version: "1.0.0" }));
    writeFileSync(join(mods, "lanterns.zip"), modZip({ modid: "lanterns", name: "Lanterns", version: "2.0.0" }));
    writeFileSync(
        join(folders.dataFolder, "clientsettings.json"),
        JSON.stringify({ stringSettings: { playername: "Tester" }, stringListSettings: { disabledMods: [] } }),
    );
    const lists = join(folders.managerFolder, "Modlists");
    const backups = join(folders.managerFolder, "Backups");
    mkdirSync(lists, { recursive: true });
    mkdirSync(backups, { recursive: true });
    const write = (folder: string, file: string, value: unknown) =>
        writeFileSync(join(folder, file), JSON.stringify(value, null, 2));
    write(lists, "Survival.json", SURVIVAL);
    write(lists, "a_b_c.json", ODD_NAME);
    write(lists, "Shared by Bo.json", FOLLOWED);
    write(lists, "Friends server.tovringroup", GROUP);
    write(backups, "Before the update.json", BACKUP);
}
