// What the columns of the installed mods table need to show their texts whole: for each column
// the widest of its cells over all installed mods (and its header's label), measured in the fonts
// the table draws with, plus the cell's own padding and parts. The name, authors and tags take at
// most a set width (longer texts are cut, with the whole text as tooltip); the date also has its
// compact form, without the time of day, and the name and the status theirs, as wide as their
// longest word (they wrap). Page thread.

import type { InstalledMod } from "../bindings";
import type { ColumnNeed, ColumnNeeds } from "../lib/columnLayout";
import { formatDate, formatDateTime } from "../lib/formatDates";
import { MOD_COLUMNS } from "./modColumns";
import { shownLatestVersion, statusText } from "./modStatus";
import type { Summaries } from "./shownMods";

/** The width of a text drawn in a CSS font. */
export type MeasureText = (text: string, font: string) => number;

/** The fonts of the table, as the style sheet sets them (relative to the root's size). */
export interface TableFonts {
    cell: string;
    title: string;
    id: string;
    header: string;
}

const CELL_PADDING = 16;
/** Room for what measuring on a canvas and drawing in the page round differently. */
const SLACK = 4;
const NAME_GAP = 10;
const UPDATE_BUTTON_PARTS = 14 + 4 + 2 * 8 + 2;
const SORT_MARK = " ▼";
const LONGEST = { name: 320, authors: 220, tags: 220 } as const;

/** Measures with a canvas, remembering each text; null where the page has no canvas to draw on. */
export function canvasTextMeasure(): MeasureText | null {
    let context: CanvasRenderingContext2D | null = null;
    try {
        context = document.createElement("canvas").getContext("2d");
    } catch {
        return null;
    }
    if (!context || typeof context.measureText !== "function") return null;
    const known = new Map<string, number>();
    return (text, font) => {
        const key = `${font}\n${text}`;
        let width = known.get(key);
        if (width === undefined) {
            context.font = font;
            width = context.measureText(text).width;
            known.set(key, width);
        }
        return width;
    };
}

/** The table's fonts for the element it is drawn in. */
export function tableFonts(table: HTMLElement): TableFonts {
    const family = getComputedStyle(table).fontFamily || "sans-serif";
    const rem = Number.parseFloat(getComputedStyle(document.documentElement).fontSize) || 14;
    const font = (weight: number, size: number) => `${weight} ${size * rem}px ${family}`;
    return { cell: font(400, 0.9), title: font(600, 0.9), id: font(400, 0.8), header: font(600, 0.85) };
}

export function modColumnNeeds(
    mods: readonly InstalledMod[],
    summaries: Summaries,
    iconSize: number,
    measure: MeasureText,
    fonts: TableFonts,
): ColumnNeeds {
    const widest = (texts: Iterable<string>, font = fonts.cell) => {
        let width = 0;
        for (const text of texts) if (text) width = Math.max(width, measure(text, font));
        return width;
    };
    const each = <T,>(cell: (mod: InstalledMod) => T) => mods.map(cell);
    const cellNeed = (content: number, cap = Infinity) => Math.ceil(Math.min(cap, content + CELL_PADDING + SLACK));

    const latest = Math.max(
        0,
        ...each((mod) => {
            const summary = summaries.get(mod.key);
            const offer = summary?.update;
            if (offer) return measure(offer.version, fonts.cell) + UPDATE_BUTTON_PARTS;
            const shown = shownLatestVersion(summary);
            if (!shown) return 0;
            return measure(summary?.skippedVersion ? `${shown} (skipped)` : shown, fonts.cell);
        }),
    );
    const ids = widest(each((mod) => mod.modId ?? ""), fonts.id);
    const names = Math.max(widest(each((mod) => mod.name), fonts.title), ids);
    const nameWords = Math.max(widest(mods.flatMap((mod) => mod.name.split(" ")), fonts.title), ids);
    const content: Record<string, ColumnNeed> = {
        name: {
            full: cellNeed(names + iconSize + NAME_GAP, LONGEST.name),
            compact: cellNeed(nameWords + iconSize + NAME_GAP, LONGEST.name),
        },
        version: { full: cellNeed(widest(each((mod) => mod.version ?? "—"))) },
        latest: { full: cellNeed(latest) },
        authors: { full: cellNeed(widest(each((mod) => mod.authors.join(", "))), LONGEST.authors) },
        tags: { full: cellNeed(widest(each((mod) => (summaries.get(mod.key)?.tags ?? []).join(", "))), LONGEST.tags) },
        side: { full: cellNeed(widest(each((mod) => mod.side ?? ""))) },
        modified: {
            full: cellNeed(widest(each((mod) => formatDateTime(mod.modifiedMs ?? null)))),
            compact: cellNeed(widest(each((mod) => formatDate(mod.modifiedMs ?? null)))),
        },
        status: {
            full: cellNeed(widest(each(statusText))),
            compact: cellNeed(widest(mods.flatMap((mod) => statusText(mod).split(" ")))),
        },
    };
    // A column is never narrower than its header's label with the sort mark.
    const needs = new Map<string, ColumnNeed>();
    for (const column of MOD_COLUMNS) {
        const need = content[column.id];
        if (!need) continue;
        const header = cellNeed(measure(column.label + SORT_MARK, fonts.header));
        needs.set(column.id, {
            full: Math.max(need.full, header),
            ...(need.compact === undefined ? {} : { compact: Math.max(need.compact, header) }),
        });
    }
    return needs;
}
