import { describe, expect, it } from "vitest";
import { findGlyph, glyphText, ICON_GLYPHS } from "./iconGlyphs";

describe("icon glyphs", () => {
    it("hold 132 Font Awesome entries, then 154 Material Design entries, each id once", () => {
        const sets = ICON_GLYPHS.map((glyph) => glyph.id.slice(0, 3));
        expect(sets.lastIndexOf("fa-")).toBe(131);
        expect(sets.indexOf("md-")).toBe(132);
        expect(ICON_GLYPHS).toHaveLength(286);
        expect(new Set(ICON_GLYPHS.map((glyph) => glyph.id)).size).toBe(286);
        expect(new Set(ICON_GLYPHS.map((glyph) => glyph.codePoint)).size).toBe(286);
    });

    it.each([
        { id: "fa-dragon", label: "Dragon", codePoint: 0xf6d5 },
        { id: "fa-hat_wizard", label: "Hat wizard", codePoint: 0xf6e8 },
        { id: "fa-shield_halved", label: "Shield halved", codePoint: 0xf3ed },
        { id: "md-sword", label: "Sword", codePoint: 0xf04e5 },
        { id: "md-sword_cross", label: "Sword cross", codePoint: 0xf0787 },
        { id: "md-castle", label: "Castle", codePoint: 0xf011a },
        { id: "md-teddy_bear", label: "Teddy bear", codePoint: 0xf18fb },
    ])("$id is $label at its set's code point", ({ id, label, codePoint }) => {
        expect(findGlyph(id)).toEqual({ id, label, codePoint });
    });

    it("an unknown or missing id has no glyph; a glyph beyond the first plane is one character", () => {
        expect(findGlyph("fa-unknown")).toBeUndefined();
        expect(findGlyph(null)).toBeUndefined();
        expect([...glyphText(findGlyph("md-sword")!)]).toHaveLength(1);
    });
});
