// The details of a selected community entry in the Modlists page's pane: the heading with its
// icon tile and name, the description, the facts, the actions (load, show my copy or follow and
// save a copy, hide, hide everything of the uploader) and its mods. It reads the cached listing;
// an entry no longer listed shows a short line. Other players' texts are drawn as text only.

import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import type { OnlineEntry } from "../bindings";
import { IconTile } from "../icons/IconTile";
import { formatDateTime } from "../lib/formatDates";
import { ListModsSection } from "../modlists/ListModsSection";
import { ModlistFacts } from "../modlists/ModlistFacts";
import { onlineModlistsQuery } from "./cloudQueries";
import { entryName } from "./communityListing";
import { hideAuthor, hideEntry, useCommunityActions } from "./useCommunityActions";

export interface OnlineModlistDetailsProps {
    registryId: string;
    onDeselect: () => void;
    onShowList: (id: string) => void;
    onLoad: (registryId: string, title: string) => void;
}

export function OnlineModlistDetails({ registryId, ...rest }: OnlineModlistDetailsProps) {
    const listing = useQuery(onlineModlistsQuery(false));
    const entry = listing.data?.entries.find((candidate) => candidate.entry.registryId === registryId);
    if (!entry) return <p className="modlists-pane__empty">This modlist is no longer listed.</p>;
    return <EntryDetails entry={entry} {...rest} />;
}

function EntryDetails({ entry, onDeselect, onShowList, onLoad }: Omit<OnlineModlistDetailsProps, "registryId"> & { entry: OnlineEntry }) {
    const actions = useCommunityActions();
    const { running } = actions;
    const { registryId, description, uploader, gameVersion, revision, updatedMs, mods } = entry.entry;
    const localId = entry.localId;
    const facts: [string, string][] = [
        ["Made by", uploader || "Unknown"],
        ...(gameVersion ? [["Game version", gameVersion] as [string, string]] : []),
        ["Revision", String(revision)],
        ...(updatedMs ? [["Updated", formatDateTime(updatedMs)] as [string, string]] : []),
        ["Following", String(entry.subscribers)],
    ];
    // Kept while the listing stays, so a list of thousands of mods is not sorted again each render.
    const modViews = useMemo(() => mods.map((mod) => ({ modId: mod.modId, version: mod.version, isActive: null })), [mods]);
    return (
        <div className="modlist-details">
            <div className="modlist-details__heading">
                <IconTile icon={entry.entry.icon} color={entry.entry.iconColor} defaultIcon="community" size="heading" />
                <h2>{entryName(entry)}</h2>
            </div>
            {description ? <p className="modlist-details__description">{description}</p> : null}
            <ModlistFacts facts={facts} />
            <div className="modlist-details__buttons">
                <button type="button" className="button button--primary" disabled={running} onClick={() => onLoad(registryId, entry.entry.name || "Online modlist")}>
                    Load…
                </button>
                {localId ? (
                    <button type="button" className="button" onClick={() => onShowList(localId)}>
                        Show my copy
                    </button>
                ) : (
                    <>
                        <button type="button" className="button" disabled={running} onClick={() => actions.save(entry, true)}>
                            Follow
                        </button>
                        <button type="button" className="button" disabled={running} onClick={() => actions.save(entry, false)}>
                            Save a copy
                        </button>
                    </>
                )}
                <button type="button" className="button" disabled={running} onClick={() => actions.hide(hideEntry(registryId), onDeselect)}>
                    Hide
                </button>
                {uploader ? (
                    <button type="button" className="button" disabled={running} onClick={() => actions.hide(hideAuthor(entry.entry), onDeselect)}>
                        Hide all from {uploader}
                    </button>
                ) : null}
            </div>
            <ListModsSection mods={modViews} />
        </div>
    );
}
