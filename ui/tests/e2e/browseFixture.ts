// The fake Mod DB of the browser tests: a catalogue of 120 mods (tags, sides, one "Carry
// capacity" to search for), one mod ("wagonworks") with two screenshots, a logo and releases
// for two game versions, a description full of what the sanitiser must remove, and pictures the
// fake serves itself. "lampshade" has a catalogue logo but a record without a picture, so its
// thumbnail lookup answers null. "zipshots" lists a screenshot that is a zip file, as the real
// Mod DB does for some mods, beside a picture.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pngBytes } from "./modsFixture";
import { zipBytes } from "./zipWriter";

export const FEATURED = "wagonworks";
export const NO_THUMBNAIL = "lampshade";
export const ZIP_SCREENSHOT = "zipshots";
export const CATALOGUE_SIZE = 120;

export const DESCRIPTION = [
    '<p id="intro" class="lead">Wagons for <b>everyone</b>.</p>',
    "<script>window.__descriptionRan = true</script>",
    '<iframe src="https://example.invalid/frame"></iframe>',
    '<form action="https://example.invalid/post"><input name="q"><button>Go</button></form>',
    '<div data-case="grid" style="background:url(x);display:grid;width:50%">grid</div>',
    '<div data-case="flex" style="display:flex;margin-top:4px">flex</div>',
    '<span data-case="pair" style="color:red;background-color:black">pair</span>',
    '<span data-case="alone" style="color:red">alone</span>',
    '<a data-case="web" href="https://example.org/wiki" target="_blank">web link</a>',
    '<a data-case="script" href="javascript:alert(1)">script link</a>',
    '<a data-case="file" href="file:///etc/passwd">file link</a>',
    '<img data-case="failing" src="https://example.invalid/none.png" alt="none" onerror="window.__handlerRan = true">',
    '<img data-case="untitled" src="https://example.invalid/untitled.png">',
    '<span data-case="clickable" onclick="window.__handlerRan = true">click me</span>',
].join("\n");

const TAGS = ["QoL", "Storage", "Crafting", "Worldgen", "Cosmetic"];
const SIDES = ["client", "server", "both"];

function listEntry(index: number, id: string, name: string, extra: Record<string, unknown> = {}) {
    return {
        modid: index,
        assetid: 5000 + index,
        downloads: 100_000 - index * 500,
        follows: 1000 - index,
        trendingpoints: index % 17,
        comments: index % 23,
        name,
        summary: `Summary of ${name}`,
        modidstrs: [id],
        author: `Author ${index}`,
        urlalias: id,
        side: SIDES[index % 3],
        type: "mod",
        logo: null,
        tags: [TAGS[index % TAGS.length]],
        lastreleased: "2025-06-01 10:00:00",
        ...extra,
    };
}

function record(mod: Record<string, unknown>) {
    writeFileSync(join(mod.root as string, `api/mod/${mod.id}.json`), JSON.stringify({ statuscode: "200", mod: mod.body }));
}

/** Writes the catalogue into `root`; `base` is the fake's own address (for its pictures). */
export function writeBrowseModDb(root: string): void {
    mkdirSync(join(root, "api/mod"), { recursive: true });
    mkdirSync(join(root, "files"), { recursive: true });
    mkdirSync(join(root, "pics"), { recursive: true });
    writeFileSync(join(root, "pics/logo.png"), pngBytes([200, 120, 40]));
    writeFileSync(join(root, "pics/shot1.png"), pngBytes([40, 120, 200]));
    writeFileSync(join(root, "pics/shot2.png"), pngBytes([40, 200, 120]));

    const mods = [];
    for (let index = 1; index <= CATALOGUE_SIZE; index += 1) {
        if (index === 1) {
            mods.push(listEntry(index, FEATURED, "Wagon works", { logo: "/pics/logo.png", downloads: 900_000 }));
        } else if (index === 2) {
            mods.push(listEntry(index, NO_THUMBNAIL, "Lampshade", { logo: "/pics/logo.png", downloads: 800_000 }));
        } else if (index === 4) {
            mods.push(listEntry(index, ZIP_SCREENSHOT, "Zip shots"));
        } else if (index === 3) {
            mods.push(listEntry(index, "carrycapacity", "Carry capacity", { downloads: 700_000 }));
        } else {
            mods.push(listEntry(index, `mod${index}`, `Mod number ${index}`));
        }
    }
    writeFileSync(join(root, "api/mods.json"), JSON.stringify({ statuscode: "200", mods }));
    writeFileSync(
        join(root, "api/gameversions.json"),
        JSON.stringify({
            statuscode: "200",
            gameversions: [
                { tagid: -281474976710500, name: "1.20.12", color: "#CCCCCC" },
                { tagid: -281474976710400, name: "1.21.0", color: "#CCCCCC" },
            ],
        }),
    );

    const release = (version: string, tags: string[]) => {
        const file = `${FEATURED}-${version}.zip`;
        writeFileSync(
            join(root, "files", file),
            zipBytes({ "modinfo.json": JSON.stringify({ type: "code", modid: FEATURED, name: "Wagon works", version }) }),
        );
        return { mainfile: `/files/${file}`, filename: file, modversion: version, tags, changelog: `<p>Notes of ${version}</p>`, created: "2025-06-01 10:00:00" };
    };
    record({
        root,
        id: FEATURED,
        body: {
            modid: 1,
            assetid: 5001,
            name: "Wagon works",
            text: DESCRIPTION,
            author: "Author 1",
            urlalias: FEATURED,
            side: "both",
            tags: ["QoL"],
            downloads: 900_000,
            logofiledb: "/pics/logo.png",
            homepageurl: "https://example.org/home",
            screenshots: [
                { fileid: 11, mainfile: "/pics/shot1.png", filename: "shot1.png" },
                { fileid: 12, mainfile: "/pics/shot2.png", filename: "shot2.png" },
            ],
            releases: [release("1.3.0", ["1.20.12"]), release("1.2.0", ["1.21.0"])],
        },
    });
    writeFileSync(join(root, "files/zipshots-pack.zip"), zipBytes({ "readme.txt": "not a picture" }));
    record({
        root,
        id: ZIP_SCREENSHOT,
        body: {
            modid: 4,
            assetid: 5004,
            name: "Zip shots",
            text: "<p>Shots.</p>",
            logofiledb: null,
            releases: [],
            screenshots: [
                { fileid: 41, mainfile: "/files/zipshots-pack.zip", filename: "zipshots-pack.zip" },
                { fileid: 42, mainfile: "/pics/shot1.png", filename: "shot1.png" },
            ],
        },
    });
    record({
        root,
        id: NO_THUMBNAIL,
        body: { modid: 2, assetid: 5002, name: "Lampshade", text: "<p>Light.</p>", logofiledb: null, releases: [], screenshots: [] },
    });
}
