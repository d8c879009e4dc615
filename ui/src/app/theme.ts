// The window's theme: the `data-theme` attribute of the `html` element names the palette that the
// style sheet applies (styles/palette.css), and under the custom theme the player's own palette
// entries are set as inline properties of the same element, over the style sheet's values.
//
// Only entries whose name starts with "--palette-" and whose value is not empty are applied, so a
// custom palette can change colours and nothing else. The properties one application sets are
// removed before the next one, so switching away from the custom theme leaves none behind. Under
// the custom theme the text on accent-coloured surfaces is the palette's white, or a dark text
// where that stands out more on the palette's accent (a light accent).

import { useLayoutEffect, useRef } from "react";
import { contrastRatio, parseColour, resolveColour } from "../lib/colourContrast";

export const DEFAULT_THEME = "darkVs";
export const CUSTOM_THEME = "custom";
export const PALETTE_PREFIX = "--palette-";

export type Palette = Readonly<Record<string, string>>;

/** The style sheet's name for the text on accent-coloured surfaces (no palette entry). */
export const ON_ACCENT_TEXT = "--on-accent-text";

// The darkVs values the custom theme starts from, and its text on the accent.
const DEFAULT_ACCENT = "#abd49d";
const DEFAULT_WHITE = "#f4f7ef";
const DARK_ON_ACCENT = "#172719";

/**
 * The text on accent-coloured surfaces under the custom theme: the palette's white, unless the
 * dark text stands out more on the palette's accent. A colour that can't be read keeps the white.
 */
export function customTextOnAccent(palette: Palette | null | undefined): string {
    const entry = (name: string, fallback: string) => palette?.[name]?.trim() || fallback;
    const white = entry("--palette-white", DEFAULT_WHITE);
    const accent = resolveColour(entry("--palette-accent-primary", DEFAULT_ACCENT));
    const whiteColour = resolveColour(white);
    if (!accent || !whiteColour) return white;
    const dark = parseColour(DARK_ON_ACCENT)!;
    return contrastRatio(dark, accent) > contrastRatio(whiteColour, accent) ? DARK_ON_ACCENT : white;
}

/** The theme to show: the setting, or the default while it is unknown or absent. */
export function themeName(setting: string | null | undefined): string {
    return setting && setting.trim() !== "" ? setting : DEFAULT_THEME;
}

/** The inline properties a theme sets: the custom palette's colour entries, for `custom` only. */
export function paletteProperties(theme: string, palette: Palette | null | undefined): [string, string][] {
    if (theme !== CUSTOM_THEME || !palette) {
        return [];
    }
    return Object.entries(palette).filter(
        ([name, value]) =>
            name.startsWith(PALETTE_PREFIX) && typeof value === "string" && value.trim() !== "",
    );
}

/**
 * Removes the properties set last time, then applies the theme and its properties. Returns the
 * names set now, to be passed back on the next change.
 */
export function applyTheme(
    root: HTMLElement,
    theme: string,
    palette: Palette | null | undefined,
    previouslySet: readonly string[],
): string[] {
    for (const name of previouslySet) {
        root.style.removeProperty(name);
    }
    root.setAttribute("data-theme", theme);
    const properties = paletteProperties(theme, palette);
    for (const [name, value] of properties) {
        root.style.setProperty(name, value);
    }
    if (theme !== CUSTOM_THEME) return properties.map(([name]) => name);
    root.style.setProperty(ON_ACCENT_TEXT, customTextOnAccent(palette));
    return [...properties.map(([name]) => name), ON_ACCENT_TEXT];
}

/** Keeps the document's theme in step with the settings (absent while they are unknown). */
export function useDocumentTheme(
    setting: string | null | undefined,
    palette: Palette | null | undefined,
): void {
    const setProperties = useRef<string[]>([]);
    const theme = themeName(setting);
    // Compared by content: every new environment brings a new palette object.
    const paletteText = JSON.stringify(palette ?? {});
    useLayoutEffect(() => {
        setProperties.current = applyTheme(
            document.documentElement,
            theme,
            JSON.parse(paletteText) as Palette,
            setProperties.current,
        );
    }, [theme, paletteText]);
}
