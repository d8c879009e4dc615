// The glyphs of the modlist icon font, in the order the icon picker shows them: Font Awesome Free
// entries first, then Material Design Icons. An id is the set's prefix ("fa-" or "md-") and the
// icon's snake_case name; each glyph sits at the code point its own set gives it. The table in
// iconGlyphs.json is also what the font is built from, so the two can't drift apart.

import glyphTable from "./iconGlyphs.json";

export interface IconGlyph {
    id: string;
    /** The name with blanks for underscores and a capital first letter: "Hat wizard". */
    label: string;
    codePoint: number;
}

/** The font family of the glyphs (declared in styles/iconFont.css). */
export const ICON_FONT_FAMILY = "Tovrin Icons";

/** The credit line wherever the glyphs are offered. */
export const ICON_FONT_CREDIT = "Icons from Font Awesome Free and Material Design Icons.";

export function glyphLabel(id: string): string {
    const name = id.slice(id.indexOf("-") + 1).replaceAll("_", " ");
    return name.charAt(0).toUpperCase() + name.slice(1);
}

export const ICON_GLYPHS: readonly IconGlyph[] = (glyphTable as [string, string][]).map(
    ([id, codePoint]) => ({ id, label: glyphLabel(id), codePoint: parseInt(codePoint, 16) }),
);

const byId = new Map(ICON_GLYPHS.map((glyph) => [glyph.id, glyph]));

/** The glyph of an icon id, or undefined when the id is not in the table. */
export function findGlyph(id: string | null | undefined): IconGlyph | undefined {
    return id ? byId.get(id) : undefined;
}

/** The text that draws a glyph in the icon font. */
export function glyphText(glyph: IconGlyph): string {
    return String.fromCodePoint(glyph.codePoint);
}
