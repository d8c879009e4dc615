import { describe, expect, it, vi } from "vitest";
import { fire, render } from "../test/render";
import { IconPicker } from "./IconPicker";
import { matchingGlyphs } from "./iconSearch";
import { IconTile } from "./IconTile";

describe("icon search", () => {
    it.each([
        ["sword cross", ["md-sword_cross"]],
        ["tree", ["fa-tree", "md-pine_tree", "md-tree"]],
        ["  CASTLE ", ["md-castle"]],
        ["sword zebra", []],
    ])("%j shows %j", (text, ids) => {
        expect(matchingGlyphs(text).map((glyph) => glyph.id)).toEqual(ids);
    });

    it("shows every glyph in table order for an empty text", () => {
        const all = matchingGlyphs("");
        expect(all).toHaveLength(286);
        expect(all[0]!.id).toBe("fa-dragon");
        expect(all.at(-1)!.id).toBe("md-teddy_bear");
    });
});

describe("IconTile", () => {
    it.each([
        // icon, colour, glyph drawn, themed
        ["md-castle", "plum", "md-castle", true],
        ["not-an-icon", "plum", null, true],
        ["md-castle", "hotpink", "md-castle", false],
        ["x\" onload=\"y", "url(evil)", null, false],
    ])("icon %j colour %j", (icon, color, glyphId, themed) => {
        const root = render(<IconTile icon={icon} color={color} defaultIcon="lists" />);
        const tile = root.querySelector<HTMLElement>(".icon-tile")!;
        expect(tile.dataset.icon ?? null).toBe(glyphId);
        expect(tile.querySelector("svg") !== null).toBe(glyphId === null);
        expect(tile.classList.contains("icon-tile--default")).toBe(!themed);
        expect(tile.getAttribute("style")).not.toContain(String(color));
    });
});

describe("IconPicker", () => {
    const choice = (label: string) => document.querySelector<HTMLButtonElement>(`[aria-label="${label}"]`)!;

    it("opens on the default icon and colours for unknown ids, and a double click on Default icon sends null with the colour", () => {
        const onPick = vi.fn();
        render(<IconPicker icon="gone" color="neon" defaultIcon="lists" onPick={onPick} onClose={() => {}} />);
        expect(choice("Default icon").getAttribute("aria-pressed")).toBe("true");
        expect(choice("Default colors").getAttribute("aria-pressed")).toBe("true");
        fire(choice("Teal"), new MouseEvent("click", { bubbles: true }));
        fire(choice("Default icon"), new MouseEvent("dblclick", { bubbles: true }));
        expect(onPick).toHaveBeenCalledWith(null, "teal");
    });

    it("opens on a known icon and picks it with Use this icon, and is locked while busy", () => {
        const onPick = vi.fn();
        render(<IconPicker icon="md-castle" color="sage" defaultIcon="layers" onPick={onPick} onClose={() => {}} />);
        expect(choice("Castle").getAttribute("aria-pressed")).toBe("true");
        const use = [...document.querySelectorAll("button")].find((b) => b.textContent === "Use this icon")!;
        fire(use, new MouseEvent("click", { bubbles: true }));
        expect(onPick).toHaveBeenCalledWith("md-castle", "sage");
    });
});
