// The icon picker's search: the text is lower-cased and split at white space, and a glyph is shown
// when every word is contained in its id or its lower-cased label. An empty text shows them all,
// in table order.

import { ICON_GLYPHS, type IconGlyph } from "../lib/iconGlyphs";

export function searchWords(text: string): string[] {
    return text.toLowerCase().split(/\s+/).filter((word) => word !== "");
}

export function matchingGlyphs(text: string, glyphs: readonly IconGlyph[] = ICON_GLYPHS): IconGlyph[] {
    const words = searchWords(text);
    if (words.length === 0) return [...glyphs];
    return glyphs.filter((glyph) => {
        const label = glyph.label.toLowerCase();
        return words.every((word) => glyph.id.includes(word) || label.includes(word));
    });
}
