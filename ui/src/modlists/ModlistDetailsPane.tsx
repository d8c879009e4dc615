// The details of one stored list: the heading with its icon tile, name and badges; the error;
// the publishing or following notice with its buttons; the description and facts; the actions;
// the group sections; and the list's mods in the shared mods table.

import type { MouseEvent } from "react";
import type { ModlistSummary } from "../bindings";
import { useActionMenu } from "../controls/ActionMenu";
import { IconTile } from "../icons/IconTile";
import { formatDateTime } from "../lib/formatDates";
import { useLayoutValue } from "../lib/useLayoutValue";
import { isSavedModlist, KIND_ICONS, KIND_LABELS } from "./cardContent";
import { GroupDetails } from "./GroupDetails";
import { ListModsSection } from "./ListModsSection";
import { hasServerCommands } from "./listTexts";
import { ModlistFacts } from "./ModlistFacts";
import { switchKind, type ModlistActions } from "./pageActions";

function PublishedNotice({ list, actions }: { list: ModlistSummary; actions: ModlistActions }) {
    const { publishing } = actions;
    const published = list.published!;
    const slot = publishing.slotOf(published.registryId);
    const blocked = actions.busy || publishing.blockedReason !== null;
    const tip = publishing.blockedReason ?? undefined;
    const revision = slot?.info.revision ?? published.revision;
    return (
        <div className="ml-notice">
            <p>
                {published.changed ? "Published, with unpublished changes." : "Published."} Revision {revision}
                {slot ? `, ${slot.subscribers} following` : ""}.
            </p>
            <div className="modlist-details__buttons">
                {published.changed && (
                    <button type="button" className="button" disabled={blocked} title={tip} onClick={() => publishing.publish(list)}>
                        Publish changes
                    </button>
                )}
                <button type="button" className="button" disabled={blocked} title={tip} onClick={() => publishing.editDetails(list)}>
                    Edit online details…
                </button>
                <button
                    type="button"
                    className="button"
                    disabled={blocked}
                    title={tip}
                    onClick={() => void publishing.unpublish(list, "confirm")}
                >
                    Unpublish…
                </button>
            </div>
        </div>
    );
}

function FollowNotice({ list, actions }: { list: ModlistSummary; actions: ModlistActions }) {
    const sub = list.subscription!;
    const text = sub.sourceGone
        ? "The author removed this modlist. Your copy still works."
        : sub.updateAvailable
          ? `The author published revision ${sub.remoteRevision} (you have ${sub.syncedRevision}).`
          : `Following (revision ${sub.syncedRevision}).`;
    return (
        <div className="ml-notice">
            <p>
                {text}
                {sub.sourceGone ? "" : " Stop following to edit it."}
            </p>
            <div className="modlist-details__buttons">
                {sub.updateAvailable && !sub.sourceGone && (
                    <button type="button" className="button" disabled={actions.busy} onClick={() => actions.sync(list)}>
                        Get the update
                    </button>
                )}
                <button type="button" className="button" disabled={actions.busy} onClick={() => actions.unfollow(list)}>
                    Stop following
                </button>
            </div>
        </div>
    );
}

export function ModlistDetailsPane({ list, actions }: { list: ModlistSummary; actions: ModlistActions }) {
    const [showServerCommands] = useLayoutValue("modlist-show-server-commands", false);
    const menu = useActionMenu();
    const { busy, publishing } = actions;
    const unusable = busy || !!list.error;
    const how = switchKind(list, actions.quickSwitchOn);
    const facts: [string, string][] = [];
    if (list.uploader) facts.push(["Made by", list.uploader]);
    if (list.subscription) facts.push(["Revision", String(list.subscription.syncedRevision)]);
    facts.push(["Game version", list.gameVersion ?? "Any"]);
    if (list.modifiedMs) facts.push(["Saved", formatDateTime(list.modifiedMs)]);
    facts.push(["File", list.id]);
    const downloadTip = list.downloadsNeeded > 0 ? `${list.downloadsNeeded} to download` : undefined;
    const publishTip = publishing.blockedReason ?? `${publishing.usedSlots} of 5 published`;

    const openExportMenu = (event: MouseEvent) =>
        menu.open(
            event,
            "Export as",
            [
                [
                    { label: "PDF file…", run: () => actions.exportList(list, "pdf") },
                    { label: "JSON file…", run: () => actions.exportList(list, "json") },
                ],
            ],
            { below: true },
        );

    return (
        <div className="modlist-details">
            <div className="modlist-details__heading">
                <button
                    type="button"
                    className="modlist-details__icon"
                    title="Change icon"
                    aria-label="Change icon"
                    disabled={busy || !!list.error || !!list.subscription}
                    onClick={() => actions.changeIcon(list)}
                >
                    <IconTile icon={list.icon} color={list.iconColor} defaultIcon={KIND_ICONS[list.kind]} size="heading" />
                </button>
                <h2>{list.name}</h2>
                <span className="ml-badge">{KIND_LABELS[list.kind]}</span>
                {list.active && (
                    <span className="ml-badge" title="Matches your installed mods">
                        Active
                    </span>
                )}
                {list.published && <span className="ml-badge">Published</span>}
            </div>
            {list.error && <p className="ml-notice ml-notice--error">{list.error}</p>}
            {list.published && <PublishedNotice list={list} actions={actions} />}
            {list.subscription && <FollowNotice list={list} actions={actions} />}
            {list.description && <p className="modlist-details__description">{list.description}</p>}
            <ModlistFacts facts={facts} />
            <div className="modlist-details__buttons">
                {how && (
                    <button type="button" className="button button--primary" disabled={unusable} title={downloadTip} onClick={() => actions.load(list, how)}>
                        {how === "quick" ? "Quick switch" : "Switch to this…"}
                    </button>
                )}
                <button type="button" className="button" disabled={unusable} onClick={() => actions.load(list, "load")}>
                    Load…
                </button>
                {list.kind === "group" && (
                    <button type="button" className="button" disabled={busy} onClick={() => actions.editGroup(list)}>
                        Edit group…
                    </button>
                )}
                {isSavedModlist(list) && !list.published && (
                    <button
                        type="button"
                        className="button"
                        disabled={busy || publishing.blockedReason !== null}
                        title={publishTip}
                        onClick={() => publishing.publish(list)}
                    >
                        Publish
                    </button>
                )}
                <button type="button" className="button" disabled={unusable} aria-haspopup="menu" onClick={openExportMenu}>
                    Export…
                </button>
                {showServerCommands && hasServerCommands(list.mods) && (
                    <button type="button" className="button" onClick={() => actions.copyServerCommands(list)}>
                        Copy server commands
                    </button>
                )}
                <button type="button" className="button button--danger" disabled={busy} onClick={() => actions.remove([list])}>
                    Delete…
                </button>
            </div>
            {list.kind === "group" && <GroupDetails group={list} actions={actions} />}
            <ListModsSection mods={list.mods} />
        </div>
    );
}
