// "From the community" on the Modlists page: other players' public modlists as cards (drawn
// virtually: a listing of any length keeps one screen of cards in the document), searched by
// the page's search, in one of four sorts with the followed entries first, with the toolbar, the
// card menu and the account-move notice (the listing's query gives its own stale-listing toast).
// The listing is asked for only while the section is open and offline mode is off; collapsing
// keeps the cached reply. Other players' names and texts are drawn as text only, their icon and
// colour ids looked up.

import { useQuery } from "@tanstack/react-query";
import { useMemo, useState, type MouseEvent } from "react";
import type { OnlineEntry } from "../bindings";
import { useActionMenu } from "../controls/ActionMenu";
import { errorMessage } from "../lib/errorMessage";
import { formatAgo } from "../lib/formatDates";
import type { MenuGroupInput } from "../lib/menuModel";
import { useLayoutValue } from "../lib/useLayoutValue";
import { ModlistCard } from "../modlists/ModlistCard";
import { ModlistSection } from "../modlists/ModlistSection";
import { useAccountMove } from "./accountMove";
import { cloudStatusQuery, onlineModlistsQuery } from "./cloudQueries";
import { COMMUNITY_SORTS, entryName, othersEntries, shownEntries, type CommunitySort } from "./communityListing";
import { entryRows, hiddenCount, menuTitle, shownOfTotal } from "./communityTexts";
import { hideEntry, SHOW_HIDDEN, useCommunityActions, type CommunityActions } from "./useCommunityActions";
import { VirtualCardGrid } from "./VirtualCardGrid";
import "./community.css";

const TITLE = "From the community";

export interface CommunitySectionProps {
    search: string;
    offlineMode: boolean;
    selectedRegistryId: string | null;
    onSelect: (registryId: string) => void;
    onDeselect: () => void;
    /** Shows one of the stored lists (a community entry's local copy). */
    onShowList: (id: string) => void;
    /** Opens the Load modlist dialog for a community entry. */
    onLoad: (registryId: string, title: string) => void;
}

export function CommunitySection(props: CommunitySectionProps) {
    const [collapsed, setCollapsed] = useLayoutValue("modlists-community-collapsed", false);
    const toggle = () => setCollapsed((current) => !current);
    if (props.offlineMode) {
        return <ModlistSection title={TITLE} emptyText="Offline mode is on." collapsed={collapsed} onToggle={toggle} />;
    }
    return <OnlineCommunity {...props} collapsed={collapsed} onToggle={toggle} />;
}

/** The menu of one entry's card. */
export function entryMenu(entry: OnlineEntry, actions: CommunityActions, props: Pick<CommunitySectionProps, "onShowList" | "onLoad" | "onDeselect" | "selectedRegistryId">): MenuGroupInput[] {
    const { running } = actions;
    const id = entry.entry.registryId;
    const localId = entry.localId;
    return [
        [
            { label: "Load…", disabled: running, run: () => props.onLoad(id, entry.entry.name || "Online modlist") },
            localId
                ? { label: "Show my copy", run: () => props.onShowList(localId) }
                : null,
            localId ? null : { label: "Follow", disabled: running, run: () => actions.save(entry, true) },
            localId ? null : { label: "Save a copy", disabled: running, run: () => actions.save(entry, false) },
        ],
        [
            {
                label: "Hide modlist",
                disabled: running,
                run: () => actions.hide(hideEntry(id), () => props.selectedRegistryId === id && props.onDeselect()),
            },
        ],
    ];
}

function OnlineCommunity(props: CommunitySectionProps & { collapsed: boolean; onToggle: () => void }) {
    const { search, collapsed, onToggle, selectedRegistryId, onSelect, onLoad } = props;
    const status = useQuery(cloudStatusQuery(false));
    const listing = useQuery(onlineModlistsQuery(!collapsed));
    const [sort, setSort] = useState<CommunitySort>("updated");
    const actions = useCommunityActions();
    const move = useAccountMove();
    const menu = useActionMenu();
    const data = listing.data;

    const shown = useMemo(() => (data ? shownEntries(data.entries, search, sort) : []), [data, search, sort]);
    const total = data ? othersEntries(data.entries).length : 0;
    const hidden = data ? hiddenCount(data) : 0;
    const searching = search.trim() !== "";

    const toolbar = (
        <div className="community-toolbar">
            <select aria-label="Sort online modlists" value={sort} onChange={(event) => setSort(event.target.value as CommunitySort)}>
                {COMMUNITY_SORTS.map((option) => (
                    <option key={option.value} value={option.value}>
                        {option.label}
                    </option>
                ))}
            </select>
            {data ? <span className="community-toolbar__count">{shownOfTotal(shown.length, total)}</span> : null}
            {hidden > 0 ? (
                <button type="button" className="button button--small" disabled={actions.running} onClick={() => actions.hide(SHOW_HIDDEN)}>
                    Show {hidden} hidden
                </button>
            ) : null}
            <button
                type="button"
                className="button button--small"
                disabled={listing.isFetching || collapsed}
                onClick={() => void listing.refetch()}
            >
                {listing.isFetching ? "Refreshing…" : "Refresh online modlists"}
            </button>
        </div>
    );

    const openMenu = (entry: OnlineEntry, event: MouseEvent) => {
        onSelect(entry.entry.registryId);
        menu.open(event, menuTitle(entry), entryMenu(entry, actions, props));
    };

    const now = Date.now();
    return (
        <div className="community-section">
            {status.data?.legacyIdentity ? (
                <p className="ml-notice community-notice">
                    Move your account to publish and send reports.{" "}
                    <button type="button" className="link-button" disabled={move.moving} onClick={() => void move.move()}>
                        {move.moving ? "Moving…" : "Move account…"}
                    </button>
                </p>
            ) : null}
            {status.data?.signInProblem ? <p className="ml-notice community-notice community-notice--warning">{status.data.signInProblem}</p> : null}
            {listing.isError ? <p className="ml-notice ml-notice--error">{errorMessage(listing.error)}</p> : null}
            <ModlistSection
                title={TITLE}
                count={data && !collapsed ? shown.length : undefined}
                emptyText={!data ? "Loading online modlists…" : searching ? "No matches." : "No modlists."}
                collapsed={collapsed}
                onToggle={onToggle}
                toolbar={collapsed ? undefined : toolbar}
            >
                {shown.length > 0 ? (
                    <VirtualCardGrid
                        items={shown}
                        keyOf={(entry) => entry.entry.registryId}
                        render={(entry) => (
                            <ModlistCard
                                cardKey={`online:${entry.entry.registryId}`}
                                title={entryName(entry)}
                                icon={entry.entry.icon}
                                color={entry.entry.iconColor}
                                defaultIcon="community"
                                rows={entryRows(entry)}
                                facts={[`Revision ${entry.entry.revision}`]}
                                date={entry.entry.updatedMs ? formatAgo(entry.entry.updatedMs, now) : null}
                                badges={[]}
                                followers={entry.subscribers}
                                following={entry.subscribed}
                                published={false}
                                stacked={false}
                                selected={selectedRegistryId === entry.entry.registryId}
                                onSelect={() => onSelect(entry.entry.registryId)}
                                onLoad={() => {
                                    if (!actions.running) onLoad(entry.entry.registryId, entry.entry.name || "Online modlist");
                                }}
                                onContextMenu={(event) => openMenu(entry, event)}
                            />
                        )}
                    />
                ) : null}
            </ModlistSection>
        </div>
    );
}
