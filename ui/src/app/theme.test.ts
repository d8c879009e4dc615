import { afterEach, describe, expect, it } from "vitest";
import { applyTheme, paletteProperties, themeName } from "./theme";

afterEach(() => {
    document.documentElement.removeAttribute("style");
    document.documentElement.removeAttribute("data-theme");
});

describe("theme", () => {
    it.each([
        { setting: undefined, want: "darkVs" },
        { setting: null, want: "darkVs" },
        { setting: "", want: "darkVs" },
        { setting: "light", want: "light" },
        { setting: "custom", want: "custom" },
    ])("the setting $setting shows $want", ({ setting, want }) => {
        expect(themeName(setting)).toBe(want);
    });

    it("a custom palette applies only non-empty --palette- entries", () => {
        const palette = {
            "--palette-accent-primary": "#ff0000",
            "--palette-white": "",
            "--palette-grey": "  ",
            "--on-accent-text": "#000",
            color: "red",
        };
        expect(paletteProperties("custom", palette)).toEqual([["--palette-accent-primary", "#ff0000"]]);
        expect(paletteProperties("dark", palette)).toEqual([]);
    });

    it("switching from custom to another theme removes every property it set", () => {
        const root = document.documentElement;
        const set = applyTheme(
            root,
            "custom",
            { "--palette-accent-primary": "#ff0000", "--palette-text-secondary": "#777" },
            [],
        );
        expect(root.getAttribute("data-theme")).toBe("custom");
        expect(root.style.getPropertyValue("--palette-accent-primary")).toBe("#ff0000");
        expect(root.style.getPropertyValue("--palette-text-secondary")).toBe("#777");

        const after = applyTheme(root, "light", { "--palette-accent-primary": "#ff0000" }, set);
        expect(after).toEqual([]);
        expect(root.getAttribute("data-theme")).toBe("light");
        expect(root.style.getPropertyValue("--palette-accent-primary")).toBe("");
        expect(root.style.getPropertyValue("--palette-text-secondary")).toBe("");
    });

    it("a custom theme with an empty palette sets no property", () => {
        const root = document.documentElement;
        expect(applyTheme(root, "custom", {}, [])).toEqual([]);
        expect(root.getAttribute("style") ?? "").toBe("");
    });
});
