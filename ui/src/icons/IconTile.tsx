// A card icon's tile: the glyph of an icon id from the icon font when the id is in the glyph
// table, else the given default line icon, on a tile in the colours of a theme when the colour id
// is one of the ten, else in the default colours. Ids are only ever looked up in their tables;
// nothing of a stored id reaches a class name or a style.

import type { CSSProperties } from "react";
import { Icon } from "../controls/Icon";
import { findGlyph, glyphText } from "../lib/iconGlyphs";
import type { IconName } from "../lib/iconNames";
import { findColorTheme } from "./iconThemes";
import "./icons.css";

export type IconTileSize = "card" | "heading" | "preview";

/** Tile, glyph and line-icon sizes in pixels. */
const SIZES: Record<IconTileSize, { tile: number; glyph: number; line: number }> = {
    card: { tile: 76, glyph: 38, line: 34 },
    heading: { tile: 40, glyph: 20, line: 20 },
    preview: { tile: 56, glyph: 30, line: 28 },
};

export interface IconTileProps {
    icon: string | null | undefined;
    color: string | null | undefined;
    defaultIcon: IconName;
    size?: IconTileSize;
    stacked?: boolean;
}

export function IconTile({ icon, color, defaultIcon, size = "card", stacked = false }: IconTileProps) {
    const glyph = findGlyph(icon);
    const theme = findColorTheme(color);
    const dims = SIZES[size];
    const style: CSSProperties = { width: dims.tile, height: dims.tile };
    if (theme) {
        style.background = theme.background;
        style.color = theme.glyph;
    }
    const className = ["icon-tile", theme ? "" : "icon-tile--default", stacked ? "icon-tile--stacked" : ""]
        .filter(Boolean)
        .join(" ");
    return (
        <span className={className} style={style} data-icon={glyph ? glyph.id : undefined}>
            {glyph ? (
                <span className="icon-glyph" style={{ fontSize: dims.glyph }} aria-hidden="true">
                    {glyphText(glyph)}
                </span>
            ) : (
                <Icon name={defaultIcon} size={dims.line} />
            )}
        </span>
    );
}
