// The window's theme: the `data-theme` attribute of the `html` element names the palette that the
// style sheet applies (styles/palette.css), and under the custom theme the player's own palette
// entries are set as inline properties of the same element, over the style sheet's values.
//
// Only entries whose name starts with "--palette-" and whose value is not empty are applied, so a
// custom palette can change colours and nothing else. The properties one application sets are
// removed before the next one, so switching away from the custom theme leaves none behind.

import { useLayoutEffect, useRef } from "react";

export const DEFAULT_THEME = "darkVs";
export const CUSTOM_THEME = "custom";
export const PALETTE_PREFIX = "--palette-";

export type Palette = Readonly<Record<string, string>>;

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
    return properties.map(([name]) => name);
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
