// The fixture home of the community tests and the fake cloud they ask.
//
// The home has a detected game (a game folder whose API library carries version 1.21.5 in its
// version resource), a data folder with two zip mods, the game's clientsettings.json with a
// player id and name, and a client log of six hour-long play sessions; the manager folder can be
// given saved modlists. The fake cloud is `tovrin-devtool fake-cloud`, a process of its own, whose
// trees the tests seed and read through its control endpoints.
import { spawn, type ChildProcess } from "node:child_process";
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { modZip } from "./modsFixture";
import { devtoolPath, type HomeFolders } from "./serveHarness";

export const GAME_VERSION = "1.21.5";
export const PLAYER = { uid: "P1", name: "Tester" };

// ---- A game library with a version resource --------------------------------------------------

function utf16z(text: string): Buffer {
    return Buffer.concat([Buffer.from(text, "utf16le"), Buffer.alloc(2)]);
}

function pad4(buffer: Buffer): Buffer {
    return buffer.length % 4 === 0 ? buffer : Buffer.concat([buffer, Buffer.alloc(4 - (buffer.length % 4))]);
}

/** One version block: length, value length, type, key, value, children, each 4-byte aligned. */
function versionBlock(key: string, type: number, value: Buffer, valueLength: number, children: Buffer[]): Buffer {
    let out = pad4(Buffer.concat([Buffer.alloc(6), utf16z(key)]));
    out = Buffer.concat([out, value]);
    for (const child of children) out = Buffer.concat([pad4(out), child]);
    out.writeUInt16LE(out.length, 0);
    out.writeUInt16LE(valueLength, 2);
    out.writeUInt16LE(type, 4);
    return out;
}

function versionInfo(version: string): Buffer {
    const fileVersion = versionBlock("FileVersion", 1, utf16z(version), version.length + 1, []);
    const table = versionBlock("040904b0", 1, Buffer.alloc(0), 0, [fileVersion]);
    const strings = versionBlock("StringFileInfo", 1, Buffer.alloc(0), 0, [table]);
    const pair = Buffer.alloc(4);
    pair.writeUInt16LE(0x0409, 0);
    pair.writeUInt16LE(0x04b0, 2);
    const translation = versionBlock("Translation", 0, pair, 4, []);
    const variables = versionBlock("VarFileInfo", 1, Buffer.alloc(0), 0, [translation]);
    return versionBlock("VS_VERSION_INFO", 0, Buffer.alloc(0), 0, [strings, variables]);
}

/** A PE32 image with a code section and a resource section holding only the version resource. */
export function gameLibraryBytes(version: string): Buffer {
    const codeRva = 0x1000, codeRaw = 0x200, codeSize = 0x200, resourceRva = 0x2000, resourceRaw = 0x400;
    const peHeader = 0x80, optionalSize = 224;
    const head = Buffer.alloc(peHeader + 24 + optionalSize + 2 * 40);
    head.write("MZ", 0, "latin1");
    head.writeUInt32LE(peHeader, 0x3c);
    head.write("PE\0\0", peHeader, "latin1");
    const coff = peHeader + 4;
    head.writeUInt16LE(0x014c, coff);
    head.writeUInt16LE(2, coff + 2);
    head.writeUInt16LE(optionalSize, coff + 16);
    head.writeUInt16LE(0x0102, coff + 18);
    const optional = coff + 20;
    head.writeUInt16LE(0x10b, optional);
    const countAt = optional + 92;
    head.writeUInt32LE(16, countAt);
    head.writeUInt32LE(0x1000, optional + 32);
    head.writeUInt32LE(0x200, optional + 36);

    const data = versionInfo(version);
    const tree = Buffer.alloc(3 * 24 + 16);
    const namesAt = 24, languagesAt = 48, entryAt = 72;
    tree.writeUInt16LE(1, 14);
    tree.writeUInt32LE(16, 16);
    tree.writeUInt32LE((0x80000000 | namesAt) >>> 0, 20);
    tree.writeUInt16LE(1, namesAt + 14);
    tree.writeUInt32LE(1, namesAt + 16);
    tree.writeUInt32LE((0x80000000 | languagesAt) >>> 0, namesAt + 20);
    tree.writeUInt16LE(1, languagesAt + 14);
    tree.writeUInt32LE(0x409, languagesAt + 16);
    tree.writeUInt32LE(entryAt, languagesAt + 20);
    tree.writeUInt32LE(resourceRva + tree.length, entryAt);
    tree.writeUInt32LE(data.length, entryAt + 4);
    const resources = Buffer.concat([tree, data]);

    head.writeUInt32LE(resourceRva, countAt + 4 + 16);
    head.writeUInt32LE(resources.length, countAt + 4 + 20);
    const sections = optional + optionalSize;
    const section = (at: number, name: string, rva: number, size: number, raw: number) => {
        head.write(name, at, "latin1");
        head.writeUInt32LE(size, at + 8);
        head.writeUInt32LE(rva, at + 12);
        head.writeUInt32LE(size, at + 16);
        head.writeUInt32LE(raw, at + 20);
    };
    section(sections, ".text", codeRva, codeSize, codeRaw);
    section(sections + 40, ".rsrc", resourceRva, resources.length, resourceRaw);
    const padded = Buffer.concat([head, Buffer.alloc(codeRaw - head.length)]);
    return Buffer.concat([padded, Buffer.alloc(codeSize, 0xcc), resources]);
}

// ---- The home ---------------------------------------------------------------------------------

/** The client log lines of `count` play sessions of one hour each, a day apart. */
export function sessionsLog(count: number): string {
    let text = "";
    for (let day = 1; day <= count; day += 1) {
        const date = `${String(day).padStart(2, "0")}.03.2025`;
        text += `${date} 10:00:00 [Notification] Received level finalize\n`;
        text += `${date} 11:00:00 [Notification] Exiting current game\n`;
    }
    return text;
}

export interface SavedList {
    name: string;
    mods: { modId: string; version: string }[];
}

export interface CommunityHomeOptions {
    savedLists?: SavedList[];
    /** Writes the log of six long play sessions. */
    longSessions?: boolean;
}

export function writeCommunityHome(folders: HomeFolders, options: CommunityHomeOptions = {}): void {
    const mods = join(folders.dataFolder, "Mods");
    mkdirSync(mods, { recursive: true });
    writeFileSync(join(mods, "carts.zip"), modZip({ modid: "carts", name: "Carts", version: "1.0.0" }));
    writeFileSync(join(mods, "barrels.zip"), modZip({ modid: "barrels", name: "Barrels", version: "1.0.0" }));
    writeFileSync(
        join(folders.dataFolder, "clientsettings.json"),
        JSON.stringify({ stringSettings: { playeruid: PLAYER.uid, playername: PLAYER.name } }),
    );
    if (options.longSessions) {
        mkdirSync(join(folders.dataFolder, "Logs"), { recursive: true });
        writeFileSync(join(folders.dataFolder, "Logs", "client-main.log"), sessionsLog(6));
    }
    const game = join(folders.home, ".local/share/vintagestory");
    mkdirSync(game, { recursive: true });
    writeFileSync(join(game, "VintagestoryAPI.dll"), gameLibraryBytes(GAME_VERSION));
    writeFileSync(join(game, "Vintagestory"), "#!/bin/sh\n");
    chmodSync(join(game, "Vintagestory"), 0o755);
    const lists = join(folders.managerFolder, "Modlists");
    mkdirSync(lists, { recursive: true });
    for (const list of options.savedLists ?? []) {
        writeFileSync(join(lists, `${list.name}.json`), JSON.stringify({ name: list.name, mods: list.mods }, null, 2));
    }
}

/** The key the community store files a mod id or version under. */
export function voteKey(text: string): string {
    return Buffer.from(text.trim().toLowerCase(), "utf8").toString("base64url");
}

/** The reports of `counts` (best answer first) on one mod version, from made-up players. */
export function seededVotes(modId: string, version: string, counts: number[]): Record<string, unknown> {
    const options = ["fullyFunctional", "noIssuesSoFar", "someIssuesButWorks", "notFunctional", "crashesOrFreezesGame"];
    const users: Record<string, unknown> = {};
    counts.forEach((count, index) => {
        for (let n = 0; n < count; n += 1) {
            const vote: Record<string, unknown> = { option: options[index], vintageStoryVersion: GAME_VERSION };
            if (index >= 3) vote.comment = `problem ${index}-${n}`;
            users[`seed${index}x${n}`] = vote;
        }
    });
    return { [voteKey(modId)]: { [Buffer.from(version.trim()).toString("base64url")]: { users } } };
}

// ---- The fake cloud ---------------------------------------------------------------------------

export interface FakeCloud {
    base: string;
    /** The variables that point the manager at the fake. */
    env: Record<string, string>;
    tree(): Promise<{ current: Record<string, any> | null; previous: Record<string, any> | null }>;
    seed(trees: Record<string, unknown>): Promise<void>;
    requests(): Promise<{ method: string; path: string; status: number }[]>;
    stop(): Promise<void>;
}

function ended(child: ChildProcess): Promise<void> {
    if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
    return new Promise((done) => child.once("exit", () => done()));
}

export async function startFakeCloud(): Promise<FakeCloud> {
    const child = spawn(devtoolPath, ["fake-cloud", "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
    const env: Record<string, string> = {};
    const base = await new Promise<string>((resolve, reject) => {
        const reader = createInterface({ input: child.stdout! });
        let address = "";
        child.once("exit", (code) => reject(new Error(`fake-cloud ended (${code}) before listening`)));
        reader.on("line", (line) => {
            const listening = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(line);
            if (listening) address = listening[1]!;
            const variable = /^(TOVRIN_CLOUD_[A-Z_]+)=(.*)$/.exec(line);
            if (variable) env[variable[1]!] = variable[2]!;
            if (address && Object.keys(env).length === 7) resolve(address);
        });
    });
    const control = async (method: string, path: string, body?: unknown) => {
        const reply = await fetch(`${base}${path}`, {
            method,
            body: body === undefined ? undefined : JSON.stringify(body),
            headers: body === undefined ? undefined : { "content-type": "application/json" },
        });
        return reply.json();
    };
    return {
        base,
        env,
        tree: () => control("GET", "/__fake/tree"),
        seed: async (trees) => {
            await control("PUT", "/__fake/tree", trees);
        },
        requests: () => control("GET", "/__fake/requests"),
        async stop() {
            child.kill("SIGTERM");
            await ended(child);
        },
    };
}
