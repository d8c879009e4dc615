// The header row of a mod table (row 1 of its grid): a sort button per sortable column with the
// direction mark on the current one, a resize handle per resizable column, and the "Columns" menu
// on right-click.

import type { ColumnLayoutHandle } from "./useColumnLayout";
import "./tables.css";

export type SortDirection = "asc" | "desc";

export interface TableHeaderProps {
    layout: ColumnLayoutHandle;
    sortKey: string | null;
    direction: SortDirection;
    onSort: (key: string) => void;
    height: number;
}

export function TableHeader({ layout, sortKey, direction, onSort, height }: TableHeaderProps) {
    return (
        <div
            className="table-header"
            role="row"
            title="Right-click to choose columns"
            style={{
                gridRow: 1,
                gridColumn: "1 / -1",
                gridTemplateColumns: layout.gridTemplateColumns,
                minWidth: layout.minWidth,
                height,
            }}
            onContextMenu={layout.openColumnsMenu}
        >
            {layout.columns.map(({ def }) => {
                const sorted = def.sort !== null && def.sort === sortKey;
                const ariaSort = sorted ? (direction === "asc" ? "ascending" : "descending") : undefined;
                const resizing = layout.resizingId === def.id;
                return (
                    <div
                        key={def.id}
                        className={`table-header__cell${resizing ? " table-header__cell--resizing" : ""}`}
                        role="columnheader"
                        aria-sort={ariaSort}
                    >
                        {def.sort !== null ? (
                            <button
                                type="button"
                                className={`table-header__sort${sorted ? " table-header__sort--active" : ""}`}
                                onClick={() => onSort(def.sort!)}
                            >
                                {def.label}
                                {sorted ? (direction === "asc" ? " ▲" : " ▼") : null}
                            </button>
                        ) : (
                            <span className="visually-hidden">{def.label}</span>
                        )}
                        {def.resizable ? (
                            <div
                                className="table-header__handle"
                                role="separator"
                                aria-orientation="vertical"
                                aria-label={`Resize ${def.label} column`}
                                title="Drag to resize, double-click to reset"
                                onPointerDown={(event) => layout.startResize(event, def.id)}
                                onDoubleClick={(event) => {
                                    event.stopPropagation();
                                    layout.resetWidth(def.id);
                                }}
                                onClick={(event) => event.stopPropagation()}
                            />
                        ) : null}
                    </div>
                );
            })}
        </div>
    );
}
