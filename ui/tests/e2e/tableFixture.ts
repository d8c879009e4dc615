// Installed mods with the texts of a real player's folder: long names and ids, several authors,
// pre-release versions, a client-only and a server-only mod, and a missing dependency. Written
// into the data folder's "Mods" beside what the home already holds.
import { mkdirSync, utimesSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { modZip } from "./modsFixture";
import type { HomeFolders } from "./serveHarness";

const MODS: Parameters<typeof modZip>[0][] = [
    { modid: "carrycapacity", name: "Carry Capacity", version: "1.19.8-rc.3", authors: ["Ann", "Bo"] },
    { modid: "primitivesurvival", name: "Primitive Survival", version: "3.9.12", authors: ["Spear and Fang"] },
    { modid: "betterruins", name: "Better Ruins", version: "0.4.12", authors: ["Ten of Ours"], dependencies: { configlib: "1.3.0" } },
    { modid: "expandedfoods", name: "Expanded Foods", version: "1.7.4", authors: ["Orange", "Elwood", "Sirius Black"] },
    { modid: "serverutilities", name: "Server Utilities", version: "2.10.0", authors: ["Nyx"], side: "Server" },
    { modid: "hudclockandcompass", name: "HUD Clock and Compass", version: "1.0.0-pre.2", authors: ["Lichen"], side: "Client" },
    { modid: "stonebakeoven", name: "Stone Bake Oven", version: "5.2.1", authors: ["Gerste", "Hamster Wheel Studios"] },
    { modid: "wildcraftfruits", name: "Wildcraft: Fruits and Nuts", version: "1.4.0", authors: ["Gnomish"] },
    { modid: "xlibrarycore", name: "xLib", version: "0.8.17", authors: ["Xeth"] },
    { modid: "toolsmith", name: "Toolsmith", version: "1.2.34", authors: ["Ann"] },
];

export function writeTableMods(folders: HomeFolders): void {
    const folder = join(folders.dataFolder, "Mods");
    mkdirSync(folder, { recursive: true });
    // A date late in the year and in the afternoon: the longest the locale writes.
    const modified = new Date(2026, 11, 28, 16, 45);
    for (const fields of MODS) {
        const file = join(folder, `${fields.modid}.zip`);
        writeFileSync(file, modZip({ ...fields, description: `${fields.name} for the game.` }));
        utimesSync(file, modified, modified);
    }
}
