// Builds the modlist icon font from the pinned npm packages of Font Awesome Free (solid SVGs) and
// Material Design Icons (SVGs), holding exactly the glyphs of src/lib/iconGlyphs.json:
//   generated/tovrin-icons.woff2      the font, imported by src/styles/iconFont.css
//   public/licenses/tovrin-icons.txt  what the font is made of and the licences of both sets
//
// Each glyph keeps the code point its own set gives it; the build fails when the table names an
// icon the packages don't have or a code point that differs from theirs, so a package update
// can't silently shift glyphs. Font Awesome's reserved font name is not used for this subset.

import { mkdir, readFile, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
const svg2ttf = require("svg2ttf");
const svgpath = require("svgpath");
const wawoff2 = require("wawoff2");

const uiFolder = join(dirname(fileURLToPath(import.meta.url)), "..");
const fontAwesome = dirname(require.resolve("@fortawesome/fontawesome-free/package.json"));
const materialDesign = dirname(require.resolve("@mdi/svg/package.json"));

export const FONT_FAMILY = "Tovrin Icons";
const UNITS_PER_EM = 1000;
const ASCENT = 875;
const DESCENT = -125;

function fail(message) {
    throw new Error(`icon font: ${message}`);
}

/** The drawing of one SVG file: its view box and its path data, all paths joined. */
function readDrawing(svgText, name) {
    const viewBox = /viewBox="([^"]+)"/.exec(svgText);
    const paths = [...svgText.matchAll(/<path\b[^>]*\sd="([^"]+)"/g)].map((match) => match[1]);
    if (!viewBox || paths.length === 0) {
        fail(`${name} has no view box or no path`);
    }
    const [x, y, width, height] = viewBox[1].trim().split(/[\s,]+/).map(Number);
    return { x, y, width, height, d: paths.join(" ") };
}

/** The drawing in font units: one em high, flipped so that y grows upwards, from x = 0. */
function toGlyphOutline({ x, y, width, height, d }) {
    const scale = UNITS_PER_EM / height;
    const outline = svgpath(d)
        .translate(-x, -y)
        .scale(scale, -scale)
        .translate(0, ASCENT)
        .abs()
        .round(1)
        .toString();
    return { outline, advance: Math.round(width * scale) };
}

async function fontAwesomeGlyph(name, metadata) {
    const entry = metadata[name];
    if (!entry?.svgs?.classic?.solid) {
        fail(`Font Awesome Free has no solid icon "${name}"`);
    }
    const text = await readFile(join(fontAwesome, "svgs", "solid", `${name}.svg`), "utf8");
    return { codePoint: entry.unicode, drawing: readDrawing(text, name) };
}

async function materialDesignGlyph(name, metadata) {
    const entry = metadata.get(name);
    if (!entry) {
        fail(`Material Design Icons has no icon "${name}"`);
    }
    const text = await readFile(join(materialDesign, "svg", `${name}.svg`), "utf8");
    return { codePoint: entry.codepoint, drawing: readDrawing(text, name) };
}

async function loadMetadata() {
    const faFamilies = JSON.parse(
        await readFile(join(fontAwesome, "metadata", "icon-families.json"), "utf8"),
    );
    const mdiList = JSON.parse(await readFile(join(materialDesign, "meta.json"), "utf8"));
    return { faFamilies, mdi: new Map(mdiList.map((entry) => [entry.name, entry])) };
}

async function collectGlyphs() {
    const table = JSON.parse(await readFile(join(uiFolder, "src", "lib", "iconGlyphs.json"), "utf8"));
    const metadata = await loadMetadata();
    const glyphs = [];
    for (const [id, codePoint] of table) {
        const [set, snakeName] = [id.slice(0, 3), id.slice(3)];
        const name = snakeName.replaceAll("_", "-");
        const found =
            set === "fa-"
                ? await fontAwesomeGlyph(name, metadata.faFamilies)
                : set === "md-"
                  ? await materialDesignGlyph(name, metadata.mdi)
                  : fail(`"${id}" names neither set`);
        if (parseInt(found.codePoint, 16) !== parseInt(codePoint, 16)) {
            fail(`"${id}" is U+${found.codePoint.toUpperCase()} in its set, not U+${codePoint}`);
        }
        glyphs.push({ id, codePoint: parseInt(codePoint, 16), ...toGlyphOutline(found.drawing) });
    }
    return glyphs;
}

function svgFont(glyphs) {
    const glyphElements = glyphs.map(
        (glyph) =>
            `<glyph glyph-name="${glyph.id}" unicode="&#x${glyph.codePoint.toString(16)};" ` +
            `horiz-adv-x="${glyph.advance}" d="${glyph.outline}"/>`,
    );
    return [
        '<svg xmlns="http://www.w3.org/2000/svg"><defs>',
        `<font id="tovrin-icons" horiz-adv-x="${UNITS_PER_EM}">`,
        `<font-face font-family="${FONT_FAMILY}" units-per-em="${UNITS_PER_EM}" ` +
            `ascent="${ASCENT}" descent="${DESCENT}"/>`,
        '<missing-glyph horiz-adv-x="0"/>',
        ...glyphElements,
        "</font></defs></svg>",
    ].join("\n");
}

async function licenceText() {
    const faPackage = JSON.parse(await readFile(join(fontAwesome, "package.json"), "utf8"));
    const mdiPackage = JSON.parse(await readFile(join(materialDesign, "package.json"), "utf8"));
    const faLicence = await readFile(join(fontAwesome, "LICENSE.txt"), "utf8");
    const mdiLicence = await readFile(join(materialDesign, "LICENSE"), "utf8");
    const rule = "=".repeat(80);
    return [
        `${FONT_FAMILY}: the modlist card icons of Tovrin.`,
        "",
        "This font is a subset drawn from the SVG icons of two icon sets, unchanged except for",
        "scaling; each glyph keeps its set's code point:",
        `- Font Awesome Free ${faPackage.version} (solid icons), by Fonticons, Inc.`,
        `- Material Design Icons ${mdiPackage.version}, by Pictogrammers.`,
        "",
        rule,
        `Font Awesome Free ${faPackage.version}`,
        rule,
        faLicence.trimEnd(),
        "",
        rule,
        `Material Design Icons ${mdiPackage.version}`,
        rule,
        mdiLicence.trimEnd(),
        "",
    ].join("\n");
}

async function main() {
    const glyphs = await collectGlyphs();
    const ttf = svg2ttf(svgFont(glyphs), {
        description: `${FONT_FAMILY}: Font Awesome Free and Material Design Icons glyphs`,
        url: "",
        version: "1.0",
        ts: 0,
    });
    const woff2 = await wawoff2.compress(Buffer.from(ttf.buffer));

    await mkdir(join(uiFolder, "generated"), { recursive: true });
    await writeFile(join(uiFolder, "generated", "tovrin-icons.woff2"), woff2);
    await mkdir(join(uiFolder, "public", "licenses"), { recursive: true });
    await writeFile(join(uiFolder, "public", "licenses", "tovrin-icons.txt"), await licenceText());
    console.log(`icon font: ${glyphs.length} glyphs, ${woff2.length} bytes`);
}

await main();
