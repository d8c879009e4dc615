// What the table shows when it has no rows.

export interface EmptyTableProps {
    anyMods: boolean;
    onBrowse: () => void;
    onClearFilters: () => void;
}

export function EmptyTable({ anyMods, onBrowse, onClearFilters }: EmptyTableProps) {
    return (
        <div className="mods-table__empty">
            <p>{anyMods ? "No mods match." : "No mods installed yet."}</p>
            <button type="button" className="button" onClick={anyMods ? onClearFilters : onBrowse}>
                {anyMods ? "Clear filters" : "Browse the Mod DB"}
            </button>
        </div>
    );
}
