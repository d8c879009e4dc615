// The icon picker ("Choose an icon"): a preview tile, the colour row, a search over the glyph
// table and the grid of choices, "Default icon" first. It ends with a pick (icon id or null for
// the default icon, colour id or null for the default colours) or a close; the caller saves the
// pick and closes the picker. An error text given by the caller is shown as an error toast each
// time it changes.

import { useEffect, useMemo, useState } from "react";
import { DialogActions, ModalDialog } from "../controls/ModalDialog";
import { Icon } from "../controls/Icon";
import { findGlyph, glyphText, ICON_FONT_CREDIT } from "../lib/iconGlyphs";
import type { IconName } from "../lib/iconNames";
import { toast } from "../lib/toast";
import { matchingGlyphs } from "./iconSearch";
import { findColorTheme, ICON_COLOR_THEMES } from "./iconThemes";
import { IconTile } from "./IconTile";
import "../controls/fields.css";
import "./icons.css";

export interface IconPickerProps {
    icon: string | null | undefined;
    color: string | null | undefined;
    defaultIcon: IconName;
    busy?: boolean;
    error?: string | null;
    onPick: (icon: string | null, color: string | null) => void;
    onClose: () => void;
}

export function IconPicker({ icon, color, defaultIcon, busy = false, error, onPick, onClose }: IconPickerProps) {
    const [chosenIcon, setChosenIcon] = useState<string | null>(() => findGlyph(icon)?.id ?? null);
    const [chosenColor, setChosenColor] = useState<string | null>(() => findColorTheme(color)?.id ?? null);
    const [search, setSearch] = useState("");
    const glyphs = useMemo(() => matchingGlyphs(search), [search]);
    const showDefault = search.trim() === "";

    useEffect(() => {
        if (error) toast.error(error);
    }, [error]);

    const pick = (id: string | null) => {
        if (!busy) onPick(id, chosenColor);
    };

    return (
        <ModalDialog title="Choose an icon" busy={busy} onClose={onClose} className="icon-picker">
            <div className="icon-picker__head">
                <IconTile icon={chosenIcon} color={chosenColor} defaultIcon={defaultIcon} size="preview" />
                <div role="group" aria-label="Colors" className="icon-picker__colors">
                    <span>Colors</span>
                    <button
                        type="button"
                        className={`icon-picker__swatch icon-tile--default${chosenColor === null ? " icon-picker__swatch--chosen" : ""}`}
                        aria-label="Default colors"
                        title="Default colors"
                        aria-pressed={chosenColor === null}
                        onClick={() => setChosenColor(null)}
                    >
                        <span className="icon-picker__dot" style={{ background: "currentColor" }} />
                    </button>
                    {ICON_COLOR_THEMES.map((theme) => (
                        <button
                            key={theme.id}
                            type="button"
                            className={`icon-picker__swatch${chosenColor === theme.id ? " icon-picker__swatch--chosen" : ""}`}
                            style={{ background: theme.background }}
                            aria-label={theme.label}
                            title={theme.label}
                            aria-pressed={chosenColor === theme.id}
                            onClick={() => setChosenColor(theme.id)}
                        >
                            <span className="icon-picker__dot" style={{ background: theme.glyph }} />
                        </button>
                    ))}
                </div>
            </div>
            <input
                type="search"
                className="text-field icon-picker__search"
                placeholder="Search icons, e.g. sword, tree, castle"
                aria-label="Search icons"
                value={search}
                data-autofocus
                onChange={(event) => setSearch(event.target.value)}
            />
            <div className="icon-picker__grid" role="group" aria-label="Icons">
                {showDefault && (
                    <button
                        type="button"
                        className="icon-picker__cell"
                        aria-label="Default icon"
                        title="Default icon"
                        aria-pressed={chosenIcon === null}
                        onClick={() => setChosenIcon(null)}
                        onDoubleClick={() => pick(null)}
                    >
                        <Icon name={defaultIcon} size={22} />
                    </button>
                )}
                {glyphs.map((glyph) => (
                    <button
                        key={glyph.id}
                        type="button"
                        className="icon-picker__cell"
                        aria-label={glyph.label}
                        title={glyph.label}
                        data-icon={glyph.id}
                        aria-pressed={chosenIcon === glyph.id}
                        onClick={() => setChosenIcon(glyph.id)}
                        onDoubleClick={() => pick(glyph.id)}
                    >
                        <span className="icon-glyph" aria-hidden="true">
                            {glyphText(glyph)}
                        </span>
                    </button>
                ))}
            </div>
            {glyphs.length === 0 && <p>No icons match.</p>}
            <p className="icon-picker__note">{ICON_FONT_CREDIT}</p>
            <DialogActions>
                <button type="button" className="button" disabled={busy} onClick={onClose}>
                    Cancel
                </button>
                <button
                    type="button"
                    className="button button--primary"
                    disabled={busy}
                    onClick={() => pick(chosenIcon)}
                >
                    {busy ? "Saving…" : "Use this icon"}
                </button>
            </DialogActions>
        </ModalDialog>
    );
}
