// The fixture home of the Installed mods and Mod configs tests, and the fake Mod DB they ask.
//
// The data folder holds zip mods (with icons, one without a manifest, two copies of one mod, one
// that needs a library that isn't installed, one that is no zip at all), a loose .cs and a .dll
// mod, the game's clientsettings.json, and ModConfig with a JSON file (keys b then a, the number
// 1.50) and a YAML file. The fake Mod DB (`tovrin-devtool fake-moddb`, a process of its own)
// offers updates for carts, barrels and lanterns (the lanterns download is missing), changelogs,
// the missing library, and fails the lookup of one mod.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { crc32, deflateSync } from "node:zlib";
import { devtoolPath, type HomeFolders } from "./serveHarness";
import { zipBytes, type ZipEntries } from "./zipWriter";

/** A real PNG of 4 × 4 pixels in one colour. */
export function pngBytes([r, g, b]: [number, number, number]): Buffer {
    const chunk = (type: string, data: Buffer) => {
        const typed = Buffer.concat([Buffer.from(type, "ascii"), data]);
        const length = Buffer.alloc(4);
        length.writeUInt32BE(data.length);
        const crc = Buffer.alloc(4);
        crc.writeUInt32BE(crc32(typed) >>> 0);
        return Buffer.concat([length, typed, crc]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(4, 0);
    header.writeUInt32BE(4, 4);
    header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB
    const row = Buffer.from([0, ...Array.from({ length: 4 }, () => [r, g, b]).flat()]);
    const pixels = deflateSync(Buffer.concat([row, row, row, row]));
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header),
        chunk("IDAT", pixels),
        chunk("IEND", Buffer.alloc(0)),
    ]);
}

interface ManifestFields {
    modid: string;
    name: string;
    version: string;
    authors?: string[];
    description?: string;
    dependencies?: Record<string, string>;
    /** "Universal" unless given. */
    side?: string;
}

export function manifest(fields: ManifestFields): string {
    return JSON.stringify({ type: "code", side: "Universal", ...fields });
}

export function modZip(fields: ManifestFields, icon?: [number, number, number]): Buffer {
    const entries: ZipEntries = { "modinfo.json": manifest(fields) };
    if (icon) entries["modicon.png"] = pngBytes(icon);
    return zipBytes(entries);
}

/** The mods of the fixture, by file name. */
export const FIXTURE_MODS = {
    carts: "carts.zip",
    barrels: "barrels.zip",
    lanterns: "lanterns.zip",
    wagons: "wagons.zip",
    dupeA: "dupe-a.zip",
    dupeB: "dupe-b.zip",
    flaky: "flaky.zip",
    noManifest: "nomanifest.zip",
    broken: "broken.zip",
    script: "loose.cs",
    assembly: "library.dll",
} as const;

export const CLIENT_SETTINGS = {
    stringSettings: { playername: "Tester" },
    stringListSettings: { disabledMods: ["barrels@1.0.0"] },
    intSettings: { guiScale: 2 },
};

export const CONFIG_JSON = '{"b": 1.50, "a": 5}\n';
export const CONFIG_YAML = "speed: 3\nname: barrels\n";

export function writeModsHome(folders: HomeFolders): void {
    const mods = join(folders.dataFolder, "Mods");
    mkdirSync(mods, { recursive: true });
    const write = (name: string, bytes: Buffer | string) => writeFileSync(join(mods, name), bytes);
    write(FIXTURE_MODS.carts, modZip({ modid: "carts", name: "Carts", version: "1.0.0", authors: ["Ann"], description: "Wheeled carts for the lib folk" }, [200, 60, 40]));
    write(FIXTURE_MODS.barrels, modZip({ modid: "barrels", name: "Barrels", version: "1.0.0", authors: ["Bo"] }, [40, 160, 60]));
    write(FIXTURE_MODS.lanterns, modZip({ modid: "lanterns", name: "Lanterns", version: "2.0.0" }, [230, 200, 40]));
    write(FIXTURE_MODS.wagons, modZip({ modid: "wagons", name: "Wagons", version: "1.0.0", dependencies: { wheellib: "1.0.0" } }));
    write(FIXTURE_MODS.dupeA, modZip({ modid: "dupe", name: "Dupe", version: "1.0.0" }));
    write(FIXTURE_MODS.dupeB, modZip({ modid: "dupe", name: "Dupe", version: "1.0.0" }));
    write(FIXTURE_MODS.flaky, modZip({ modid: "flaky", name: "Flaky", version: "1.0.0" }));
    write(FIXTURE_MODS.noManifest, zipBytes({ "assets/readme.txt": "no manifest here" }));
    write(FIXTURE_MODS.broken, "this is not a zip file");
    write(FIXTURE_MODS.script, "this is not C# that declares a mod");
    write(FIXTURE_MODS.assembly, "MZ not really an assembly");
    writeFileSync(join(folders.dataFolder, "clientsettings.json"), JSON.stringify(CLIENT_SETTINGS, null, 2));
    const configs = join(folders.dataFolder, "ModConfig");
    mkdirSync(configs, { recursive: true });
    writeFileSync(join(configs, "carts.json"), CONFIG_JSON);
    writeFileSync(join(configs, "barrels.yaml"), CONFIG_YAML);
}

interface FakeRelease {
    version: string;
    changelog?: string;
    /** Left out of the fake's files, so its download fails. */
    missing?: boolean;
    dependencies?: Record<string, string>;
}

export interface FakeModDb {
    base: string;
    root: string;
    /** The request lines the fake has logged so far ("target status in-flight=n"). */
    log(): string;
    stop(): Promise<void>;
}

export function writeRecord(root: string, modId: string, numeric: number, name: string, releases: FakeRelease[]): void {
    const files = join(root, "files");
    mkdirSync(files, { recursive: true });
    mkdirSync(join(root, "api/mod"), { recursive: true });
    const records = releases.map((release, index) => {
        const file = `${modId}-${release.version}.zip`;
        if (!release.missing) {
            const bytes = modZip({ modid: modId, name, version: release.version, dependencies: release.dependencies });
            writeFileSync(join(files, file), bytes);
        }
        return {
            mainfile: `/files/${file}`,
            filename: file,
            modversion: release.version,
            tags: [],
            changelog: release.changelog ?? null,
            created: `2025-0${Math.min(9, releases.length - index)}-01 10:00:00`,
        };
    });
    writeFileSync(
        join(root, `api/mod/${modId}.json`),
        JSON.stringify({
            statuscode: "200",
            mod: { modid: numeric, name, urlalias: modId, side: "both", tags: ["Tools"], downloads: 1200 + numeric, releases: records },
        }),
    );
}

/** The fake's catalogue, written into `root`; `downloadDelayMs` holds each download back. */
export function writeFakeModDb(root: string, downloadDelayMs = 0): void {
    writeRecord(root, "carts", 1, "Carts", [
        { version: "1.1.0", changelog: "<p>Carts turn corners.</p>" },
        { version: "1.0.0", changelog: "<p>First carts.</p>" },
    ]);
    writeRecord(root, "barrels", 2, "Barrels", [
        { version: "1.2.0", changelog: "<p>Bigger barrels.</p>" },
        { version: "1.1.0", changelog: "<p>Barrels hold water.</p>" },
        { version: "1.0.0" },
    ]);
    writeRecord(root, "lanterns", 3, "Lanterns", [{ version: "2.1.0", missing: true }, { version: "2.0.0" }]);
    writeRecord(root, "wagons", 4, "Wagons", [{ version: "1.0.0", dependencies: { wheellib: "1.0.0" } }]);
    writeRecord(root, "wheellib", 5, "Wheel library", [{ version: "1.0.0" }]);
    const behaviours: Record<string, unknown> = { "/api/mod/flaky": { status: 500, body: "down" } };
    if (downloadDelayMs > 0) {
        for (const file of ["carts-1.1.0.zip", "barrels-1.2.0.zip", "barrels-1.1.0.zip"]) {
            behaviours[`/files/${file}`] = { delayMs: downloadDelayMs };
        }
    }
    writeFileSync(join(root, "behaviours.json"), JSON.stringify(behaviours));
}

/** Starts `tovrin-devtool fake-moddb` on `root`, which already holds its catalogue. */
async function startFakeModDbOn(root: string): Promise<FakeModDb> {
    const child = spawn(devtoolPath, ["fake-moddb", "--root", root, "--port", "0"], {
        stdio: ["ignore", "pipe", "pipe"],
    });
    let lines = "";
    const base = await new Promise<string>((resolve, reject) => {
        const reader = createInterface({ input: child.stdout! });
        child.once("exit", (code) => reject(new Error(`fake-moddb ended (${code}) before listening`)));
        reader.on("line", (line) => {
            const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(line);
            if (match) resolve(match[1]!);
            else lines += `${line}\n`;
        });
    });
    return {
        base,
        root,
        log: () => lines,
        async stop() {
            child.kill("SIGTERM");
            await ended(child);
            rmSync(root, { recursive: true, force: true });
        },
    };
}

/** A fake Mod DB in a fresh folder whose catalogue `write` puts there. */
export function startFakeModDbWith(write: (root: string) => void): Promise<FakeModDb> {
    const root = mkdtempSync(join(tmpdir(), "tovrin-fake-moddb-"));
    write(root);
    return startFakeModDbOn(root);
}

function ended(child: ChildProcess): Promise<void> {
    if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
    return new Promise((done) => child.once("exit", () => done()));
}

/** Starts `tovrin-devtool fake-moddb` on a fresh root holding the fixture's catalogue. */
export function startFakeModDb(downloadDelayMs = 0): Promise<FakeModDb> {
    return startFakeModDbWith((root) => writeFakeModDb(root, downloadDelayMs));
}
