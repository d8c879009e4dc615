// The browser's toolbar: search, "Sort by", "Category", "Game version", "Side", the two check
// boxes and the catalogue refresh.

import type { BrowseFacets, BrowseQuery, BrowseSort } from "../bindings";
import { SORTS } from "./browseQuery";

export interface BrowseToolbarProps {
    text: string;
    onText: (text: string) => void;
    query: BrowseQuery;
    onChoice: (change: Partial<BrowseQuery>) => void;
    gameVersion: string;
    onGameVersion: (version: string) => void;
    facets: BrowseFacets | undefined;
    offlineMode: boolean;
    refreshing: boolean;
    onRefresh: () => void;
}

const SIDES: ReadonlyArray<{ value: string; label: string }> = [
    { value: "", label: "Client and server" },
    { value: "both", label: "Both sides" },
    { value: "client", label: "Client only" },
    { value: "server", label: "Server only" },
];

export function BrowseToolbar(props: BrowseToolbarProps) {
    const { query, facets, offlineMode, refreshing } = props;
    return (
        <div className="browse-toolbar">
            <input
                type="search"
                className="browse-toolbar__search"
                placeholder="Search the Mod DB"
                aria-label="Search the Mod DB"
                value={props.text}
                onChange={(event) => props.onText(event.target.value)}
            />
            <label className="browse-toolbar__choice">
                <span>Sort by</span>
                <select value={query.sort} onChange={(event) => props.onChoice({ sort: event.target.value as BrowseSort })}>
                    {SORTS.map((sort) => (
                        <option key={sort.value} value={sort.value}>
                            {sort.label}
                        </option>
                    ))}
                </select>
            </label>
            <label className="browse-toolbar__choice">
                <span className="visually-hidden">Category</span>
                <select
                    aria-label="Category"
                    value={query.tags[0] ?? ""}
                    onChange={(event) => props.onChoice({ tags: event.target.value ? [event.target.value] : [] })}
                >
                    <option value="">All categories</option>
                    {(facets?.tags ?? []).map((tag) => (
                        <option key={tag.name} value={tag.name}>
                            {`${tag.name} (${tag.count})`}
                        </option>
                    ))}
                </select>
            </label>
            <label className="browse-toolbar__choice">
                <span className="visually-hidden">Game version</span>
                <select aria-label="Game version" value={props.gameVersion} onChange={(event) => props.onGameVersion(event.target.value)}>
                    <option value="">Any game version</option>
                    {(facets?.gameVersions ?? []).map((version) => (
                        <option key={version} value={version}>
                            {`For ${version}`}
                        </option>
                    ))}
                </select>
            </label>
            <label className="browse-toolbar__choice">
                <span className="visually-hidden">Side</span>
                <select
                    aria-label="Side"
                    value={query.side ?? ""}
                    onChange={(event) => props.onChoice({ side: event.target.value || null })}
                >
                    {SIDES.map((side) => (
                        <option key={side.value} value={side.value}>
                            {side.label}
                        </option>
                    ))}
                </select>
            </label>
            <label className="browse-toolbar__check">
                <input
                    type="checkbox"
                    checked={query.onlyFavourites}
                    onChange={(event) => props.onChoice({ onlyFavourites: event.target.checked })}
                />
                Favourites
            </label>
            <label className="browse-toolbar__check">
                <input
                    type="checkbox"
                    checked={query.hideInstalled}
                    onChange={(event) => props.onChoice({ hideInstalled: event.target.checked })}
                />
                Hide installed
            </label>
            <span className="browse-toolbar__spacer" />
            <button
                type="button"
                className="button"
                disabled={refreshing || offlineMode}
                title={offlineMode ? "Offline mode is on" : undefined}
                onClick={props.onRefresh}
            >
                {refreshing ? "Refreshing…" : "Refresh"}
            </button>
        </div>
    );
}
