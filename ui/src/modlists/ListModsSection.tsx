// "Mods ({n})" of a list's details: a row-size control and the shared mods table, with the
// table's row size, sort and columns kept as layout values. The row menu opens a mod's Mod DB
// page when it is known and copies mod ids; Enter on a row opens that page too. The table takes a
// list's mods in a render of its own after the rest of the details, which React may split up, so
// opening a list of thousands of mods never holds the page for long.

import { useDeferredValue, useMemo } from "react";
import { commandBindings, unwrapResult, type ModlistModView } from "../bindings";
import { RowSizeSelector } from "../controls/RowSizeSelector";
import { copyToClipboard } from "../lib/clipboard";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { toRowSize } from "../lib/rowSizes";
import { useLayoutValue } from "../lib/useLayoutValue";
import { ModTable } from "../modtable/ModTable";
import type { ModTableRow, ModTableSortDirection, ModTableSortKey } from "../modtable/modTableRow";

const SORT_KEYS: readonly ModTableSortKey[] = ["name", "version", "library", "author", "side"];
const NO_RESOLVING: ReadonlySet<string> = new Set();
const NO_MODS: readonly ModlistModView[] = [];

/** "column:asc" or "column:desc"; anything else is no sort. */
export function parseModsSort(text: string): { key: ModTableSortKey | null; direction: ModTableSortDirection } {
    const [key, direction] = text.split(":");
    const known = SORT_KEYS.find((candidate) => candidate === key) ?? null;
    return { key: known, direction: direction === "desc" ? "desc" : "asc" };
}

export function ListModsSection({ mods }: { mods: readonly ModlistModView[] }) {
    const [storedSize, setRowSize] = useLayoutValue("modlist-mods-row-size", "small");
    const [storedSort, setSort] = useLayoutValue("modlist-mods-sort", "");
    const sort = parseModsSort(storedSort);
    const shownMods = useDeferredValue(mods, NO_MODS);
    const rows = useMemo<ModTableRow[]>(
        () => shownMods.map((mod) => ({ modId: mod.modId, version: mod.version, isActive: mod.isActive ?? true })),
        [shownMods],
    );
    const openPage = (pageUrl: string) => unwrapResult(commandBindings.openUrl(pageUrl)).then(() => undefined);
    const onSort = (key: ModTableSortKey) => {
        const direction = sort.key === key && sort.direction === "asc" ? "desc" : "asc";
        setSort(`${key}:${direction}`);
    };
    return (
        <section className="modlist-details__mods" aria-label={`Mods (${mods.length})`}>
            <div className="modlist-details__mods-head">
                <h3>{`Mods (${mods.length})`}</h3>
                <RowSizeSelector value={toRowSize(storedSize, "small")} onChange={setRowSize} />
            </div>
            <ModTable
                rows={rows}
                label="Mods in this modlist"
                layoutName="modlist-mods-columns"
                rowSize={storedSize}
                sortKey={sort.key}
                sortDirection={sort.direction}
                onSort={onSort}
                resolving={NO_RESOLVING}
                onOpen={(_row, card) => {
                    if (card?.pageUrl) void openPage(card.pageUrl).catch((failure) => toast.error(errorMessage(failure)));
                }}
                empty={shownMods === mods ? <p className="modlist-details__empty">This list has no mods.</p> : null}
                rowMenu={(modIds, _row, card) => [
                    [
                        modIds.length === 1 &&
                            !!card?.pageUrl && {
                                label: "Open Mod DB page",
                                run: () => openPage(card.pageUrl!),
                            },
                        {
                            label: modIds.length === 1 ? "Copy mod ID" : `Copy ${modIds.length} mod IDs`,
                            run: () => copyToClipboard(modIds.join("\n")),
                        },
                    ],
                ]}
            />
        </section>
    );
}
