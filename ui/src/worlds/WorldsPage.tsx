// The Worlds page: the player's world saves as cards with a search, and the details of the
// selected one, from where a world is linked to a modlist, played (switching the mods to its
// list first when needed), and its copies restored or deleted. The worlds are read again each
// time the page mounts and the window gains focus.

import { useQuery } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import type { WorldsPageProps } from "../app/pageProps";
import type { ModlistSummary } from "../bindings";
import { SplitWorkspace } from "../controls/SplitWorkspace";
import { errorMessage } from "../lib/errorMessage";
import { IconTile } from "../icons/IconTile";
import { ModlistCard } from "../modlists/ModlistCard";
import { modlistsQuery } from "../modlists/modlistQueries";
import { ModlistSection } from "../modlists/ModlistSection";
import { openKnownFolder } from "../help/LogButtons";
import { useWorldActions } from "./useWorldActions";
import { useWorldDialogs } from "./useWorldDialogs";
import { WorldDetails } from "./WorldDetails";
import { worldCardContent } from "./worldCard";
import { worldsQuery } from "./worldQueries";
import { type LinkedList, linkedListOf, matchesSearch } from "./worldTexts";
import "./worlds.css";

const NO_LISTS: readonly ModlistSummary[] = [];

function tileFor(linked: LinkedList) {
    const list = linked.kind === "list" ? linked.list : null;
    return (size: "heading" | "small") => (
        <IconTile
            icon={size === "small" ? (list?.icon ?? null) : null}
            color={list?.iconColor ?? null}
            defaultIcon={size === "small" ? "lists" : "globe"}
            size="heading"
        />
    );
}

export function WorldsPage({ os, enabled }: WorldsPageProps) {
    const worlds = useQuery(worldsQuery(enabled));
    const lists = useQuery({ ...modlistsQuery(), enabled });
    const actions = useWorldActions();
    const storedLists = lists.data ?? NO_LISTS;
    const { play, pickList, dialogs } = useWorldDialogs(os, storedLists, actions);
    const [search, setSearch] = useState("");
    const [selectedId, setSelectedId] = useState<string | null>(null);
    const now = Date.now();

    const entries = useMemo(
        () => (worlds.data ?? []).map((world) => ({ world, linked: linkedListOf(world, lists.data) })),
        [worlds.data, lists.data],
    );
    const shown = entries.filter(({ world, linked }) => matchesSearch(world, linked, search));
    const selected = entries.find(({ world }) => world.id === selectedId) ?? null;

    const main = (
        <div className="worlds-main">
            <div className="worlds-toolbar" role="toolbar" aria-label="World actions">
                <input
                    type="search"
                    className="worlds-toolbar__search"
                    placeholder="Search worlds"
                    aria-label="Search worlds"
                    value={search}
                    onChange={(event) => setSearch(event.currentTarget.value)}
                />
                <button type="button" className="button" onClick={() => openKnownFolder("saves")}>
                    Saves folder
                </button>
                <button type="button" className="button" onClick={() => openKnownFolder("worldBackups")}>
                    World backups
                </button>
            </div>
            {worlds.isPending ? (
                <p className="page-state">Looking for worlds…</p>
            ) : worlds.isError && !worlds.data ? (
                <p className="page-state page-state--failed">{errorMessage(worlds.error)}</p>
            ) : (
                <ModlistSection
                    title="Worlds"
                    count={shown.length}
                    collapsed={false}
                    emptyText={search.trim() ? "No matches." : "No worlds yet. Worlds you create in the game show up here."}
                >
                    {shown.map(({ world, linked }) => {
                        const content = worldCardContent(world, linked, now);
                        return (
                            <ModlistCard
                                key={world.id}
                                title={world.name}
                                {...content}
                                defaultIcon="globe"
                                followers={null}
                                following={false}
                                published={false}
                                stacked={false}
                                selected={world.id === selectedId}
                                cardKey={world.id}
                                onSelect={() => setSelectedId((current) => (current === world.id ? null : world.id))}
                                onLoad={() => !actions.busy && play(world, linked)}
                            />
                        );
                    })}
                </ModlistSection>
            )}
        </div>
    );

    return (
        <div className="worlds-page page-fill">
            <SplitWorkspace
                name="worlds"
                wide
                main={main}
                paneEmpty={selected === null}
                pane={
                    <aside className="details-pane" aria-label="World details">
                        {selected ? (
                            <WorldDetails
                                key={selected.world.id}
                                world={selected.world}
                                linked={selected.linked}
                                actions={actions}
                                tile={tileFor(selected.linked)}
                                onPlay={() => play(selected.world, selected.linked)}
                                onPickList={() => pickList(selected.world)}
                                onClose={() => setSelectedId(null)}
                            />
                        ) : (
                            <p className="world-details__none">Select a world to link a modlist and see what it was played with.</p>
                        )}
                    </aside>
                }
            />
            {dialogs}
        </div>
    );
}
