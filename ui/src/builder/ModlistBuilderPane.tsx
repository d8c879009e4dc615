// The modlist builder pane beside the browser's cards: its head (row size, close), the list to
// edit, the new list's name, the mods table (sortable, multi-select, removable from its menu, with
// Delete or Backspace, or by dragging rows out of the pane), the inline confirmations, and the
// footer with Cancel and save. It marks itself while a card dragged over it would be taken, and
// while rows dragged out of it would be removed. The draft lives in the window's builder store.

import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState } from "react";
import type { ModlistSummary } from "../bindings";
import { RowSizeSelector } from "../controls/RowSizeSelector";
import { usePointerDrag } from "../controls/usePointerDrag";
import { DetailsCloseButton } from "../controls/DetailsCloseButton";
import { copyToClipboard } from "../lib/clipboard";
import { toRowSize } from "../lib/rowSizes";
import { useLayoutValue } from "../lib/useLayoutValue";
import { useScrollMemory } from "../lib/useScrollMemory";
import { openLink } from "../browse/browseQueries";
import { ModTable } from "../modtable/ModTable";
import type { ModTableCard } from "../modtable/modTableRow";
import { BuilderFooter } from "./BuilderFooter";
import { BuilderListChoice } from "./BuilderListChoice";
import { BuilderQuestion, type PendingQuestion } from "./BuilderQuestion";
import { hasUnsavedChanges, type BuilderEntry } from "./builderDraft";
import { editableModlists, modlistsQuery, useSaveBuiltModlist } from "./builderQueries";
import { useDetachWhenGone } from "./useDetachWhenGone";
import { useBuilder, windowBuilder } from "./windowBuilder";

export interface ModlistBuilderPaneProps {
    /** A card is being dragged over the pane. */
    dropTarget: boolean;
    /** The browser page is shown (its scroll memory restores only then). */
    active: boolean;
}

/** Whether a point of the window lies over the builder pane. */
export function overBuilderPane(point: { x: number; y: number }): boolean {
    return document.elementFromPoint(point.x, point.y)?.closest(".builder-pane") != null;
}

function rowMenu(modIds: string[], row: BuilderEntry, card: ModTableCard | undefined) {
    const builder = windowBuilder();
    const pageUrl = card?.pageUrl;
    return [
        [
            {
                label: modIds.length > 1 ? `Remove ${modIds.length} mods from the list` : "Remove from the list",
                danger: true,
                run: () => builder.remove(modIds),
            },
        ],
        [
            pageUrl ? { label: "Open Mod DB page", run: () => openLink(pageUrl) } : null,
            { label: "Copy mod ID", run: () => copyToClipboard(row.modId) },
        ],
    ];
}

const EMPTY_TABLE = (
    <div className="builder-pane__empty">
        <p>Drag mods here</p>
        <p>Drag a mod out to remove it.</p>
    </div>
);

export function ModlistBuilderPane({ dropTarget, active }: ModlistBuilderPaneProps) {
    const { draft, resolving } = useBuilder();
    const builder = windowBuilder();
    const unsaved = hasUnsavedChanges(draft);
    const [storedRowSize, setRowSize] = useLayoutValue("builder-row-size", "small");
    const [question, setQuestion] = useState<PendingQuestion | null>(null);
    const [outside, setOutside] = useState(false);
    const scroller = useRef<HTMLDivElement | null>(null);
    useScrollMemory("builder-scroll", scroller, active);

    const modlists = useQuery(modlistsQuery());
    const lists = useMemo(() => (modlists.data ? editableModlists(modlists.data) : undefined), [modlists.data]);
    useDetachWhenGone(draft.sourceId, lists, modlists.isSuccess && !modlists.isFetching, builder.detach);
    const save = useSaveBuiltModlist((summary) => builder.saved(summary));

    // The pane is shown: fill in what the stored entries still lack.
    useEffect(() => builder.resolve(), [builder]);

    /** Runs `action` at once, or after asking when changes with mods in them would be lost. */
    const confirm = (text: string, action: () => void) => {
        if (unsaved && draft.entries.length > 0) setQuestion({ text, action });
        else action();
    };
    const chooseList = (list: ModlistSummary | null) =>
        confirm(
            list ? `Discard your changes and open “${list.name}”?` : "Discard your changes and start a new list?",
            () => builder.load(list),
        );

    const dragOut = usePointerDrag<string[]>({
        onMove: (point) => setOutside(!overBuilderPane(point)),
        onDrop: (point, modIds) => {
            if (!overBuilderPane(point)) builder.remove(modIds);
        },
        onEnd: () => setOutside(false),
    });
    const marks = `${dropTarget ? " builder-pane--drop" : ""}${outside && dragOut.payload !== null ? " builder-pane--drag-out" : ""}`;

    return (
        <section className={`builder-pane${marks}`} aria-label="Modlist builder">
            <div className="builder-pane__head">
                <h2>Modlist builder</h2>
                <RowSizeSelector value={toRowSize(storedRowSize, "small")} onChange={setRowSize} />
                <DetailsCloseButton onClose={() => builder.setOpen(false)} />
            </div>
            <BuilderListChoice sourceId={draft.sourceId} lists={lists ?? []} onChoose={chooseList} />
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
            <ModTable
                rows={draft.entries}
                label="Mods in the modlist"
                layoutName="builder-columns"
                rowSize={storedRowSize}
                className="builder-pane__table"
                sortKey={draft.sortKey}
                sortDirection={draft.sortDirection}
                onSort={builder.sort}
                rowMenu={rowMenu}
                resolving={resolving}
                onDelete={builder.remove}
                scrollRef={scroller}
                onDragStart={(event, modIds, label) => dragOut.begin(event, modIds, label)}
                endedDrag={dragOut.endedDrag}
                dragging={dragOut.payload ?? undefined}
                empty={EMPTY_TABLE}
            />
            {dragOut.ghost}
            {question ? <BuilderQuestion question={question} onAnswered={() => setQuestion(null)} /> : null}
            <BuilderFooter
                draft={draft}
                unsaved={unsaved}
                saving={save.isPending}
                onCancel={() => confirm("Discard this list?", builder.discard)}
                onSave={() => save.mutate(draft)}
            />
        </section>
    );
}
