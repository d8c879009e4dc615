// One card of the Mod DB browser: picture, badges, counts, name, summary and the players'
// verdict. Cards are drawn cheaply (no measuring; the list's CSS keeps each card's layout to
// itself), since thousands may be shown. Catalogue texts are drawn as text only.

import { memo, type MouseEvent, type PointerEvent } from "react";
import type { BrowseEntry, CardReports } from "../bindings";
import { Icon } from "../controls/Icon";
import { ReportFace } from "../controls/ReportFace";
import { formatCount } from "../lib/formatNumbers";
import { reportOptionInfo } from "../lib/reportOptions";
import { cardVerdict } from "./browseTexts";
import { CardPicture } from "./CardPicture";

export interface ModCardProps {
    entry: BrowseEntry;
    picture: string | null;
    reports: CardReports | null | undefined;
    inList: boolean;
    selected: boolean;
    draggable: boolean;
    onOpen: (entry: BrowseEntry) => void;
    onMenu: (entry: BrowseEntry, event: MouseEvent<HTMLButtonElement>) => void;
    onPress?: (entry: BrowseEntry, picture: string | null, event: PointerEvent<HTMLButtonElement>) => void;
}

function cardTooltip(entry: BrowseEntry): string {
    return entry.summary ? `${entry.name}\n${entry.summary}` : entry.name;
}

function Verdict({ reports }: { reports: CardReports | null | undefined }) {
    const verdict = cardVerdict(reports);
    if (!verdict) return null;
    const face = reportOptionInfo(verdict.option)?.face ?? "smile";
    return (
        <span
            className={`mod-card__verdict mod-card__verdict--${verdict.option}`}
            role="img"
            aria-label={`Players say: ${verdict.label}`}
            title={verdict.tooltip}
        >
            <ReportFace face={face} size={16} />
        </span>
    );
}

// A right or middle press focuses the card without scrolling the list: the scroll a focus causes
// arrives after a right-click's menu has opened, and menus close on any scroll.
function focusWithoutScroll(event: MouseEvent<HTMLButtonElement>) {
    if (event.button === 0) return;
    event.preventDefault();
    event.currentTarget.focus({ preventScroll: true });
}

function ModCardView(props: ModCardProps) {
    const { entry, picture, inList, selected, draggable } = props;
    const together = entry.suggestion?.together ?? 0;
    return (
        <button
            type="button"
            className={`mod-card${selected ? " mod-card--selected" : ""}${draggable ? " mod-card--draggable" : ""}`}
            title={cardTooltip(entry)}
            aria-pressed={selected}
            data-mod-id={entry.modId}
            draggable={false}
            onClick={() => props.onOpen(entry)}
            onMouseDown={focusWithoutScroll}
            onContextMenu={(event) => props.onMenu(entry, event)}
            onPointerDown={props.onPress ? (event) => props.onPress!(entry, picture, event) : undefined}
        >
            <span className="mod-card__picture">
                <CardPicture src={picture} name={entry.name} />
                <span className="mod-card__badges">
                    {entry.favourite ? (
                        <span className="badge badge--favourite" aria-label="Favourite">
                            ★
                        </span>
                    ) : null}
                    {entry.installed ? <span className="badge badge--installed">Installed</span> : null}
                    {inList ? <span className="badge badge--in-list">In list</span> : null}
                </span>
            </span>
            <span className="mod-card__counts">
                {together > 0 ? (
                    <span
                        className="mod-card__count"
                        title={`Used together with your mods in ${together.toLocaleString()} community modlists or reports`}
                    >
                        <Icon name="community" size={14} />
                        {formatCount(together)}
                    </span>
                ) : null}
                <span className="mod-card__count" title={`${entry.downloads.toLocaleString()} downloads`}>
                    <Icon name="download" size={14} />
                    {formatCount(entry.downloads)}
                </span>
                <span className="mod-card__count" title={`${entry.comments.toLocaleString()} comments`}>
                    <Icon name="comment" size={14} />
                    {formatCount(entry.comments)}
                </span>
                <Verdict reports={props.reports} />
            </span>
            <span className="mod-card__name">{entry.name}</span>
            {entry.summary ? <span className="mod-card__summary">{entry.summary}</span> : null}
        </button>
    );
}

function sameValue(a: unknown, b: unknown): boolean {
    if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((item, index) => item === b[index]);
    if (a && b && typeof a === "object" && typeof b === "object") return sameFields(a, b);
    return a === b;
}

function sameFields(a: object, b: object): boolean {
    const left = a as Record<string, unknown>;
    const right = b as Record<string, unknown>;
    const keys = Object.keys(left);
    return keys.length === Object.keys(right).length && keys.every((key) => sameValue(left[key], right[key]));
}

// Every reply brings new entry objects, even for the cards that stay; comparing their fields
// keeps "Show more" and each arriving batch of extras from drawing every card again.
export const ModCard = memo(ModCardView, sameFields);
