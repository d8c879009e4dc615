import { afterEach, describe, expect, it } from "vitest";
import { contrastRatio, parseColour } from "../lib/colourContrast";
import { applyTheme, customTextOnAccent, paletteProperties, themeName } from "./theme";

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

    it("a custom theme with an empty palette sets only the text on the accent, dark on the light accent", () => {
        const root = document.documentElement;
        expect(applyTheme(root, "custom", {}, [])).toEqual(["--on-accent-text"]);
        expect(root.style.getPropertyValue("--on-accent-text")).toBe("#172719");
        expect(applyTheme(root, "dark", {}, ["--on-accent-text"])).toEqual([]);
        expect(root.getAttribute("style") ?? "").toBe("");
    });

    it.each([
        // Light text on a light accent reads at 1.8:1: the dark text is taken instead.
        { palette: { "--palette-accent-primary": "#d9b26a", "--palette-white": "#f4f7ef" }, want: "#172719" },
        // On a dark accent the palette's white stands out more.
        { palette: { "--palette-accent-primary": "rgb(40, 60, 120)", "--palette-white": "#fafafa" }, want: "#fafafa" },
        { palette: { "--palette-accent-primary": "#123" }, want: "#f4f7ef" },
        // An accent that can't be read keeps the white.
        { palette: { "--palette-accent-primary": "not a colour", "--palette-white": "#eee" }, want: "#eee" },
    ] as { palette: Record<string, string>; want: string }[])("the custom text on $palette.--palette-accent-primary is $want", ({ palette, want }) => {
        expect(customTextOnAccent(palette)).toBe(want);
    });

    it("measures contrast as the accessibility guidelines do", () => {
        const ratio = (a: string, b: string) => contrastRatio(parseColour(a)!, parseColour(b)!);
        expect(ratio("#000", "#ffffff")).toBeCloseTo(21, 5);
        expect(ratio("#3c8a2c", "#e6e3dd")).toBeCloseTo(3.37, 2);
        expect(parseColour("#abcd")).toEqual({ r: 0xaa, g: 0xbb, b: 0xcc });
        expect(parseColour("rgba(1, 2, 3, 0.5)")).toEqual({ r: 1, g: 2, b: 3 });
        expect(parseColour("red")).toBeNull();
    });
});
