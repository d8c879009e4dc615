// The details of the selected world: its link to a modlist, Play, the facts of the save, the
// last launches and the copies of the world file.

import type { ReactNode } from "react";
import type { WorldSummary } from "../bindings";
import { DetailsCloseButton } from "../controls/DetailsCloseButton";
import { formatBytes } from "../lib/formatNumbers";
import { formatDateTime } from "../lib/formatDates";
import { CopiesTable } from "./CopiesTable";
import { LaunchRow } from "./LaunchRow";
import { playLabel } from "./playDecision";
import type { WorldActions } from "./useWorldActions";
import type { LinkedList } from "./worldTexts";

export interface WorldDetailsProps {
    world: WorldSummary;
    linked: LinkedList;
    actions: WorldActions;
    /** The icon tile of the world, or of its linked list. */
    tile: (size: "heading" | "small") => ReactNode;
    onPlay: () => void;
    onPickList: () => void;
    onClose: () => void;
}

function LinkNotice({ linked, tile }: { linked: LinkedList; tile: WorldDetailsProps["tile"] }) {
    switch (linked.kind) {
        case "missing":
            return (
                <p className="world-notice world-notice--warning">
                    The linked modlist was deleted or renamed. Playing starts the game with your mods as they are.
                </p>
            );
        case "none":
            return <p className="world-notice">No modlist linked. Link one and playing this world switches your mods to it first.</p>;
        case "list":
            return (
                <div className="world-notice world-notice--linked">
                    <div className="world-notice__list">
                        {tile("small")}
                        <span>Linked to {linked.list.name}</span>
                        {linked.list.active ? <span className="badge badge--installed">Active</span> : null}
                    </div>
                    <p>{linked.list.active ? "Your mods match it." : "Playing switches your mods to it first."}</p>
                </div>
            );
    }
}

export function WorldDetails({ world, linked, actions, tile, onPlay, onPickList, onClose }: WorldDetailsProps) {
    const hasLink = world.linkedModlist !== null;
    return (
        <div className="world-details">
            <div className="world-details__heading">
                {tile("heading")}
                <h2>{world.name}</h2>
                <DetailsCloseButton onClose={onClose} />
            </div>
            <LinkNotice linked={linked} tile={tile} />
            <div className="world-details__buttons">
                <button type="button" className="button button--small" disabled={actions.busy} onClick={onPickList}>
                    {hasLink ? "Change modlist…" : "Link a modlist…"}
                </button>
                {hasLink ? (
                    <button
                        type="button"
                        className="button button--small"
                        disabled={actions.busy}
                        onClick={() => actions.change({ kind: "link", world, modlist: null })}
                    >
                        Unlink
                    </button>
                ) : null}
            </div>
            <button type="button" className="button button--primary world-details__play" disabled={actions.busy} onClick={onPlay}>
                {playLabel(linked, actions.launching)}
            </button>
            <p className="world-details__note">The world is backed up before it starts. The newest 5 copies are kept.</p>
            <dl className="world-details__facts">
                <dt>Size</dt>
                <dd>{formatBytes(world.sizeBytes)}</dd>
                {world.modifiedMs !== null ? (
                    <>
                        <dt>Last saved</dt>
                        <dd>{formatDateTime(world.modifiedMs)}</dd>
                    </>
                ) : null}
                <dt>File</dt>
                <dd>{world.fileName}</dd>
            </dl>
            <h3>Last launches</h3>
            {world.launches.length === 0 ? (
                <p className="world-details__empty">None yet. Launches are remembered from now on, from here and from the Launch button.</p>
            ) : (
                <ul className="world-launches">
                    {world.launches.map((launch) => (
                        <LaunchRow key={launch.atMs} launch={launch} />
                    ))}
                </ul>
            )}
            <h3>
                Backups
                {world.backupsBytes > 0 ? <span className="world-details__size"> {formatBytes(world.backupsBytes)}</span> : null}
            </h3>
            <CopiesTable world={world} actions={actions} />
        </div>
    );
}
