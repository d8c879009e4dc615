// The ten colour themes of a card icon's tile. A theme sets the tile's background and the glyph's
// colour whatever the window's theme is; a colour id outside this table draws the default colours.

export interface IconColorTheme {
    id: string;
    label: string;
    background: string;
    glyph: string;
}

export const ICON_COLOR_THEMES: readonly IconColorTheme[] = [
    { id: "sage", label: "Sage", background: "#34423a", glyph: "#a9c5a4" },
    { id: "slate", label: "Slate", background: "#2f3843", glyph: "#a4b6ca" },
    { id: "plum", label: "Plum", background: "#3c3141", glyph: "#c8abcc" },
    { id: "clay", label: "Clay", background: "#48342d", glyph: "#e1aa8e" },
    { id: "ochre", label: "Ochre", background: "#463d2a", glyph: "#dcc490" },
    { id: "teal", label: "Teal", background: "#283e3e", glyph: "#90c9c1" },
    { id: "rose", label: "Rose", background: "#48333a", glyph: "#e5b0be" },
    { id: "indigo", label: "Indigo", background: "#31344b", glyph: "#aeb5e3" },
    { id: "moss", label: "Moss", background: "#3b3f29", glyph: "#c7cc90" },
    { id: "parchment", label: "Parchment", background: "#ddd5c4", glyph: "#4a4236" },
];

const byId = new Map(ICON_COLOR_THEMES.map((theme) => [theme.id, theme]));

/** The theme of a colour id, or undefined for none or an id outside the table. */
export function findColorTheme(id: string | null | undefined): IconColorTheme | undefined {
    return id ? byId.get(id) : undefined;
}
