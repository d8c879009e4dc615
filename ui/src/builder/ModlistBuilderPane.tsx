// The modlist builder pane beside the browser's cards: its head, the new list's name, the mods
// in the list (each with its version, author and side, removable from its menu, with Delete, or
// by dragging the row out of the pane), and a footer counting them. It marks itself while a card
// dragged over it would be taken, and while a row dragged out of it would be removed.

import { useState, type KeyboardEvent, type MouseEvent, type PointerEvent } from "react";
import { usePointerDrag } from "../controls/usePointerDrag";
import { useActionMenu } from "../controls/ActionMenu";
import { DetailsCloseButton } from "../controls/DetailsCloseButton";
import { Icon } from "../controls/Icon";
import { copyToClipboard } from "../lib/clipboard";
import { hasUnsavedChanges, type BuilderEntry } from "./builderDraft";
import { useBuilder, windowBuilder } from "./windowBuilder";

export interface ModlistBuilderPaneProps {
    /** A card is being dragged over the pane. */
    dropTarget: boolean;
}

function countText(count: number): string {
    return count === 1 ? "1 mod" : `${count} mods`;
}

interface BuilderRowProps {
    entry: BuilderEntry;
    resolving: boolean;
    onPress: (entry: BuilderEntry, event: PointerEvent<HTMLElement>) => void;
}

/** Whether a point of the window lies over the builder pane. */
export function overBuilderPane(point: { x: number; y: number }): boolean {
    return document.elementFromPoint(point.x, point.y)?.closest(".builder-pane") != null;
}

function BuilderRow({ entry, resolving, onPress }: BuilderRowProps) {
    const menu = useActionMenu();
    const onMenu = (event: MouseEvent<HTMLElement>) => {
        event.preventDefault();
        menu.open(event, `Actions for ${entry.name ?? entry.modId}`, [
            [{ label: "Remove from the list", danger: true, run: () => windowBuilder().remove([entry.modId]) }],
            [{ label: "Copy mod ID", run: () => copyToClipboard(entry.modId) }],
        ]);
    };
    const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
        if (event.key === "Delete" || event.key === "Backspace") {
            event.preventDefault();
            windowBuilder().remove([entry.modId]);
        }
    };
    const version = entry.version
        ? entry.version
        : resolving
          ? "…"
          : null;
    return (
        <div role="row" className="builder-row" tabIndex={0} title={entry.modId} onContextMenu={onMenu} onKeyDown={onKeyDown} onPointerDown={(event) => onPress(entry, event)}>
            <span role="gridcell" className="builder-row__name">
                {entry.name ?? entry.modId}
                <small>{entry.modId}</small>
            </span>
            <span
                role="gridcell"
                className={`builder-row__version${entry.compatible === false ? " builder-row__version--warning" : ""}`}
                title={entry.compatible === false ? "Not tagged for your game version" : version ? undefined : "Newest compatible version"}
            >
                {version ?? "Newest"}
            </span>
            <span role="gridcell" title={entry.author ?? undefined}>
                {entry.author}
            </span>
            <span role="gridcell" title={entry.side ?? undefined}>
                {entry.side}
            </span>
        </div>
    );
}

export function ModlistBuilderPane({ dropTarget }: ModlistBuilderPaneProps) {
    const { draft, resolving } = useBuilder();
    const builder = windowBuilder();
    const unsaved = hasUnsavedChanges(draft) && draft.entries.length > 0;
    const [outside, setOutside] = useState(false);
    const [askingDiscard, setAskingDiscard] = useState(false);
    const discard = () => {
        setAskingDiscard(false);
        builder.discard();
    };
    const cancel = () => (unsaved ? setAskingDiscard(true) : discard());
    const dragOut = usePointerDrag<string>({
        onMove: (point) => setOutside(!overBuilderPane(point)),
        onDrop: (point, modId) => {
            if (!overBuilderPane(point)) builder.remove([modId]);
        },
        onEnd: () => setOutside(false),
    });
    const pressRow = (entry: BuilderEntry, event: PointerEvent<HTMLElement>) =>
        dragOut.begin(event, entry.modId, entry.name ?? entry.modId);
    const marks = `${dropTarget ? " builder-pane--drop" : ""}${outside && dragOut.payload !== null ? " builder-pane--drag-out" : ""}`;
    return (
        <section className={`builder-pane${marks}`} aria-label="Modlist builder">
            <div className="builder-pane__head">
                <h2>Modlist builder</h2>
                <DetailsCloseButton onClose={() => builder.setOpen(false)} />
            </div>
            {draft.sourceId === null ? (
                <input
                    type="text"
                    className="builder-pane__name"
                    aria-label="Name for the new modlist"
                    placeholder="Name for the new modlist"
                    value={draft.name}
                    onChange={(event) => builder.setName(event.target.value)}
                />
            ) : null}
            <div role="grid" aria-label="Mods in the modlist" className="builder-pane__table">
                {draft.entries.length === 0 ? (
                    <div className="builder-pane__empty">
                        <p>Drag mods here</p>
                        <p>Drag a mod out to remove it.</p>
                    </div>
                ) : (
                    draft.entries.map((entry) => (
                        <BuilderRow
                            key={entry.modId}
                            entry={entry}
                            resolving={resolving.has(entry.modId.toLowerCase())}
                            onPress={pressRow}
                        />
                    ))
                )}
            </div>
            {dragOut.ghost}
            {askingDiscard ? (
                <div className="builder-pane__question" role="alert">
                    <strong>Unsaved changes</strong> <span>Discard this list?</span>
                    <button type="button" className="button button--danger" onClick={discard}>
                        Discard
                    </button>
                    <button type="button" className="button" onClick={() => setAskingDiscard(false)}>
                        Keep editing
                    </button>
                </div>
            ) : null}
            <div className="builder-pane__footer">
                <span>
                    {countText(draft.entries.length)}
                    {unsaved ? " · unsaved changes" : ""}
                </span>
                <button
                    type="button"
                    className="button"
                    disabled={draft.entries.length === 0 && draft.sourceId === null && draft.name === ""}
                    onClick={cancel}
                >
                    Cancel
                </button>
            </div>
        </section>
    );
}

/** The toggle in the browser's heading: pressed while the pane is open, with the entry count. */
export function BuilderToggle() {
    const { draft } = useBuilder();
    const count = draft.entries.length;
    return (
        <button
            type="button"
            className="button builder-toggle"
            aria-pressed={draft.open}
            title={draft.open ? "Hide modlist builder" : "Modlist builder"}
            onClick={() => windowBuilder().setOpen(!draft.open)}
        >
            <Icon name="lists" /> Modlist builder
            {count > 0 ? <span className="badge builder-toggle__count">{count}</span> : null}
        </button>
    );
}
