// What the end-to-end tests stand on: the real back end started as `tovrin-devtool serve` in a
// home of its own, and Debian's chromium found on PATH, driven by playwright-core. The tests build
// nothing: the devtool comes from TOVRIN_DEVTOOL (default ../build/debug/tools/tovrin-devtool,
// where the debug preset of `make test` builds it), and a missing devtool or chromium makes them
// skip with the reason, except in CI (`CI` set), where it fails the run.
//
// Every server runs with HOME and the XDG_* folders in a fresh temporary folder (the browser
// too), so nothing of the user's own manager, game or browser is read or changed; `stop` ends the
// server and the browser and removes the folder. Where `unshare` may make one, the server runs in
// a process namespace of its own, so a game running elsewhere on the machine (or another suite's
// fake game) never blocks its changes. Before the server starts, that home can be given
// a Vintage Story data folder where detection finds it and a settings file in the manager folder.
// The manager's update check and the Mod DB lookups never leave the machine (TOVRIN_RELEASE_API
// and TOVRIN_MODDB_BASE point at loopback unless a test gives its fake's address).
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import {
    accessSync,
    constants,
    existsSync,
    mkdirSync,
    mkdtempSync,
    readdirSync,
    readFileSync,
    rmSync,
    writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type Page } from "playwright-core";
import { it } from "vitest";

const uiFolder = fileURLToPath(new URL("../..", import.meta.url));

/** Where the tests leave their screenshots for review (ignored by git). */
export const screenshotFolder = join(uiFolder, "test-results");

function isExecutable(path: string): boolean {
    try {
        accessSync(path, constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

function findOnPath(name: string): string | null {
    for (const folder of (process.env.PATH ?? "").split(delimiter)) {
        if (folder && isExecutable(join(folder, name))) return join(folder, name);
    }
    return null;
}

export const devtoolPath = process.env.TOVRIN_DEVTOOL
    ? resolve(process.env.TOVRIN_DEVTOOL)
    : resolve(uiFolder, "../build/debug/tools/tovrin-devtool");
export const chromiumPath = findOnPath("chromium");

/**
 * Whether the server can run in a process namespace of its own, where the only processes it sees
 * are its own: the game-running check then never meets a game (or a test's fake game) that some
 * other program runs on this machine. Where that is not allowed, the server sees every process.
 */
const ownProcessView = (() => {
    const unshare = findOnPath("unshare");
    if (!unshare) return null;
    const probe = spawnSync(unshare, ["--pid", "--fork", "--mount-proc", "--kill-child", "true"], { stdio: "ignore" });
    return probe.status === 0 ? unshare : null;
})();

/** The program and arguments that start the devtool with `args`, in its own view when it can. */
function devtoolCommand(args: string[]): [string, string[]] {
    if (!ownProcessView) return [devtoolPath, args];
    return [ownProcessView, ["--pid", "--fork", "--mount-proc", "--kill-child", devtoolPath, ...args]];
}

/** Why the end-to-end tests cannot run here, or null when they can. */
export function missingPrerequisite(): string | null {
    if (!isExecutable(devtoolPath)) {
        return `no tovrin-devtool at ${devtoolPath} (build it, or set TOVRIN_DEVTOOL)`;
    }
    if (!chromiumPath) return "no chromium on PATH (install Debian's chromium package)";
    return null;
}

/** Whether this run is CI's (`CI` set to anything but "", "0" or "false"). */
export const inCi = !["", "0", "false"].includes(process.env.CI ?? "");

/**
 * Whether a suite must skip: outside CI when something it stands on is missing (it says what). In
 * CI nothing may be missing: the suite then gets one failing test that names what is, so the run
 * fails instead of passing by skipping.
 */
export function skipsForMissingPrerequisite(suite: string): boolean {
    const missing = missingPrerequisite();
    if (missing === null) return false;
    if (inCi) {
        it(`${suite}: has what it needs in CI`, () => {
            throw new Error(`CI cannot run ${suite}: ${missing}`);
        });
    } else {
        console.warn(`Skipping ${suite}: ${missing}.`);
    }
    return true;
}

/** The folders of the temporary home that the back end reads. */
export interface HomeFolders {
    home: string;
    /** Where detection looks for the game's data folder on Linux. */
    dataFolder: string;
    /** The manager's own folder: its settings file and its "Logs". */
    managerFolder: string;
}

export interface ServeOptions {
    /** Answers for the page's dialogs, in the order it opens them. */
    dialogs?: unknown[];
    /** Creates the data folder (with an empty "Mods") so that detection finds it. */
    dataFolder?: boolean;
    /**
     * Written as the manager's settings file before the start; keys left out take their
     * defaults. A function gets the home's folders, for values that are paths.
     */
    settings?: Record<string, unknown> | ((folders: HomeFolders) => Record<string, unknown>);
    /** Writes further files into the home before the start (after the data folder is made). */
    prepare?: (folders: HomeFolders) => void;
    /** Further environment variables of the server, such as the Mod DB's address. */
    env?: Record<string, string>;
}

export interface Served {
    /** The printed address, token included. */
    url: string;
    origin: string;
    token: string;
    /** The temporary folder that holds the home of the back end and the browser. */
    root: string;
    folders: HomeFolders;
    browser: Browser;
    /** What the server has written to its standard error so far (its log lines). */
    serverLog(): string;
    stop(): Promise<void>;
}

function homeEnvironment(root: string): { env: NodeJS.ProcessEnv; folders: HomeFolders } {
    const home = join(root, "home");
    const xdg = {
        HOME: home,
        XDG_CONFIG_HOME: join(home, ".config"),
        XDG_DATA_HOME: join(home, ".local/share"),
        XDG_CACHE_HOME: join(home, ".cache"),
        XDG_STATE_HOME: join(home, ".local/state"),
    };
    for (const folder of Object.values(xdg)) mkdirSync(folder, { recursive: true });
    const folders = {
        home,
        dataFolder: join(xdg.XDG_CONFIG_HOME, "VintagestoryData"),
        managerFolder: join(xdg.XDG_DATA_HOME, "tovrin"),
    };
    // The manager's update check and the Mod DB lookups ask a closed port on loopback instead of
    // the public services: no test depends on the network, and no real release shows up as a
    // notice. A test that wants a Mod DB gives the address of its fake in its options.
    const offline = { TOVRIN_RELEASE_API: "http://127.0.0.1:9", TOVRIN_MODDB_BASE: "http://127.0.0.1:9" };
    return { env: { ...process.env, ...xdg, ...offline }, folders };
}

function prepareHome(folders: HomeFolders, options: ServeOptions): void {
    if (options.dataFolder) mkdirSync(join(folders.dataFolder, "Mods"), { recursive: true });
    options.prepare?.(folders);
    if (options.settings) {
        const settings =
            typeof options.settings === "function" ? options.settings(folders) : options.settings;
        mkdirSync(folders.managerFolder, { recursive: true });
        writeFileSync(
            join(folders.managerFolder, "tovrin3-settings.json"),
            JSON.stringify(settings),
        );
    }
}

/** Saves a picture of the page as test-results/NAME.png and prints where it went. */
export async function keepScreenshot(page: Page, name: string): Promise<string> {
    mkdirSync(screenshotFolder, { recursive: true });
    const path = join(screenshotFolder, `${name}.png`);
    await page.screenshot({ path });
    console.log(`screenshot: ${path}`);
    return path;
}

/** Collects what the page's console says about content-security-policy violations, from now on. */
export function collectPolicyViolations(page: Page): string[] {
    const violations: string[] = [];
    page.on("console", (message) => {
        if (message.text().includes("Content Security Policy")) violations.push(message.text());
    });
    return violations;
}

/**
 * Waits until the page's script has taken over the frame. The served page already holds the frame
 * drawn when the page was built, and a click on it before then does nothing; React's own elements
 * carry its internal keys, the drawn ones don't.
 */
export async function waitForLiveFrame(page: Page): Promise<void> {
    await page.waitForFunction(() => {
        const frame = document.querySelector(".app-frame");
        return frame !== null && Object.keys(frame).some((key) => key.startsWith("__react"));
    });
}

/** Everything the manager's log files in `folders` hold so far, oldest file first. */
export function managerLog(folders: HomeFolders): string {
    const logs = join(folders.managerFolder, "Logs");
    if (!existsSync(logs)) return "";
    return readdirSync(logs)
        .filter((name) => name.startsWith("tovrin") && name.endsWith("log"))
        .sort()
        .map((name) => readFileSync(join(logs, name), "utf8"))
        .join("");
}

function firstLine(child: ChildProcess, log: () => string): Promise<string> {
    return new Promise((resolveLine, reject) => {
        const lines = createInterface({ input: child.stdout! });
        const exited = (code: number | null) =>
            reject(new Error(`tovrin-devtool serve ended (${code}) before serving:\n${log()}`));
        child.once("exit", exited);
        child.once("error", reject);
        lines.once("line", (line) => {
            child.off("exit", exited);
            resolveLine(line);
        });
    });
}

function ended(child: ChildProcess): Promise<void> {
    if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
    return new Promise((done) => child.once("exit", () => done()));
}

/** Starts `tovrin-devtool serve` and chromium, each in the same fresh home. */
export async function startServe(options: ServeOptions = {}): Promise<Served> {
    const root = mkdtempSync(join(tmpdir(), "tovrin-e2e-"));
    const { env, folders } = homeEnvironment(root);
    prepareHome(folders, options);
    const args = ["serve"];
    if (options.dialogs) {
        const file = join(root, "dialogs.json");
        writeFileSync(file, JSON.stringify(options.dialogs));
        args.push("--dialogs", file);
    }
    const [program, programArgs] = devtoolCommand(args);
    const child = spawn(program, programArgs, {
        env: { ...env, ...options.env },
        cwd: root,
        stdio: ["ignore", "pipe", "pipe"],
    });
    let stderr = "";
    child.stderr!.setEncoding("utf8").on("data", (text: string) => (stderr += text));
    const log = () => stderr;

    let browser: Browser | null = null;
    const stop = async () => {
        await browser?.close();
        // In its own process view the server is that view's first process, which the signal to
        // stop is not delivered to; unshare ends it when unshare itself is killed.
        child.kill(ownProcessView ? "SIGKILL" : "SIGTERM");
        await ended(child);
        rmSync(root, { recursive: true, force: true });
    };
    try {
        const line = await firstLine(child, log);
        const match = /^serving (http:\/\/127\.0\.0\.1:\d+)\/\?token=([0-9a-f]{32})$/.exec(line);
        if (!match) throw new Error(`unexpected first line of tovrin-devtool serve: ${line}`);
        const [url, origin, token] = [line.slice("serving ".length), match[1]!, match[2]!];
        browser = await chromium.launch({
            executablePath: chromiumPath!,
            env,
            args: [
                "--disable-gpu",
                "--disable-quic",
                "--no-first-run",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
                // Chromium refuses to start as root without it; users are never root.
                ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
            ],
        });
        return { url, origin, token, root, folders, browser, serverLog: log, stop };
    } catch (error) {
        await stop();
        throw error;
    }
}
