// The cells of one row of the mods table, in the order of the visible columns.

import { CardPicture } from "../browse/CardPicture";
import type { VisibleColumn } from "../lib/columnLayout";
import { libraryState } from "./libraryState";
import { rowAuthor, rowName, rowSide, type ModTableCard, type ModTableRow } from "./modTableRow";

export interface ModTableCellsProps {
    columns: readonly VisibleColumn[];
    row: ModTableRow;
    card: ModTableCard | undefined;
    cardsLoading: boolean;
    resolving: boolean;
    iconSize: number;
}

function NameCell({ row, card, iconSize }: Pick<ModTableCellsProps, "row" | "card" | "iconSize">) {
    const name = rowName(row, card);
    return (
        <span className="mod-table__name" title={row.modId}>
            <span className="mod-table__picture" style={{ width: iconSize, height: iconSize }}>
                <CardPicture src={row.logoUrl || card?.logoUrl || null} name={name} />
            </span>
            <span className="mod-table__name-text">
                <span className="mod-table__title">{name}</span>
                <span className="mod-table__id">{row.modId}</span>
            </span>
        </span>
    );
}

function VersionCell({ row, resolving }: Pick<ModTableCellsProps, "row" | "resolving">) {
    if (row.version === null && resolving) return <span>…</span>;
    if (row.compatible === false) {
        return (
            <span className="mod-table__warning" title="Not tagged for your game version">
                {row.version ?? "Newest"}
            </span>
        );
    }
    if (row.version === null) {
        return (
            <span className="mod-table__muted" title="Newest compatible version">
                Newest
            </span>
        );
    }
    return <span title={row.version}>{row.version}</span>;
}

function LibraryCell({ row, card, cardsLoading }: Pick<ModTableCellsProps, "row" | "card" | "cardsLoading">) {
    const state = libraryState(row.version, card);
    if (state.label === null) return cardsLoading ? <span>…</span> : null;
    return (
        <span className={state.present ? undefined : "mod-table__muted"} title={state.detail ?? undefined}>
            {state.label}
        </span>
    );
}

function cell(id: string, props: ModTableCellsProps) {
    switch (id) {
        case "name":
            return <NameCell {...props} />;
        case "version":
            return <VersionCell {...props} />;
        case "library":
            return <LibraryCell {...props} />;
        case "author": {
            const author = rowAuthor(props.row, props.card);
            return <span title={author || undefined}>{author}</span>;
        }
        case "side": {
            const side = rowSide(props.row, props.card);
            return <span title={side || undefined}>{side}</span>;
        }
        default:
            return null;
    }
}

export function ModTableCells(props: ModTableCellsProps) {
    return (
        <>
            {props.columns.map(({ def }) => (
                <div key={def.id} className={`table-cell mod-table__cell mod-table__cell--${def.id}`} role="gridcell">
                    {cell(def.id, props)}
                </div>
            ))}
        </>
    );
}
