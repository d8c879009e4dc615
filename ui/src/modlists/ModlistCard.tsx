// One modlist card: the icon tile (drawn stacked for groups), the title, up to three text rows,
// the facts and date on one line, badges, and a corner with the follower count and the following
// and published marks. A click, or Space on the focused card, selects (the handler reads Ctrl/Cmd
// from the event), a double click or Enter (not while the key repeats) loads, a right click or
// the menu keys ask for the menu. The card is named by all it shows (title, rows, facts, badges),
// so what assistive technology reads is what the player sees. Every text is drawn as text; the
// icon and colour ids only pick entries of their tables.

import { Fragment, type KeyboardEvent, type MouseEvent } from "react";
import { Icon } from "../controls/Icon";
import { IconTile } from "../icons/IconTile";
import type { IconName } from "../lib/iconNames";
import "./modlists.css";

export interface CardBadge {
    label: string;
    tooltip?: string;
}

export interface ModlistCardProps {
    title: string;
    icon: string | null;
    color: string | null;
    defaultIcon: IconName;
    /** Up to three rows under the title. */
    rows: readonly string[];
    facts: readonly string[];
    date: string | null;
    badges: readonly CardBadge[];
    /** The follower count of the list's cloud slot, when known. */
    followers: number | null;
    following: boolean;
    published: boolean;
    stacked: boolean;
    selected: boolean;
    /** Marks the card so a page can find it again (to scroll it into view). */
    cardKey?: string;
    onSelect?: (event: SelectPress) => void;
    onLoad?: () => void;
    onContextMenu?: (event: MouseEvent) => void;
}

/** What selecting reads of the click or key press: Ctrl or Cmd adds to the selection. */
export interface SelectPress {
    ctrlKey: boolean;
    metaKey: boolean;
}

export function followerText(count: number): string {
    return count === 1 ? "1 player follows this modlist" : `${count} players follow this modlist`;
}

export function ModlistCard(props: ModlistCardProps) {
    const { title, rows, facts, date, badges, followers, selected } = props;
    const factParts = [...facts, ...(date ? [date] : [])];
    const factLine = factParts.join(" · ");
    const onKeyDown = (event: KeyboardEvent) => {
        if (event.target !== event.currentTarget) return;
        if (event.key === "Enter" && !event.repeat) {
            event.preventDefault();
            props.onLoad?.();
        } else if (event.key === " ") {
            // Space would scroll the list; on a card it selects, as a click does.
            event.preventDefault();
            props.onSelect?.(event);
        }
    };
    return (
        <div
            className={selected ? "modlist-card modlist-card--selected" : "modlist-card"}
            role="button"
            tabIndex={0}
            aria-pressed={selected}
            data-card={props.cardKey}
            onClick={props.onSelect}
            onDoubleClick={props.onLoad}
            onKeyDown={onKeyDown}
            onContextMenu={
                props.onContextMenu
                    ? (event) => {
                          event.preventDefault();
                          props.onContextMenu?.(event);
                      }
                    : undefined
            }
        >
            <IconTile icon={props.icon} color={props.color} defaultIcon={props.defaultIcon} stacked={props.stacked} />
            <div className="modlist-card__body">
                <div className="modlist-card__title">{title}</div>
                {rows.slice(0, 3).map((row, index) => (
                    <div key={index} className="modlist-card__row">
                        {row}
                    </div>
                ))}
                {factLine && (
                    <div className="modlist-card__facts" title={factLine}>
                        {factParts.map((fact, index) => (
                            <Fragment key={index}>
                                {index > 0 ? " " : null}
                                <span className="modlist-card__fact">{index > 0 ? `· ${fact}` : fact}</span>
                            </Fragment>
                        ))}
                    </div>
                )}
                {badges.length > 0 && (
                    <div className="modlist-card__badges">
                        {badges.map((badge) => (
                            <span key={badge.label} className="ml-badge" title={badge.tooltip}>
                                {badge.label}
                            </span>
                        ))}
                    </div>
                )}
            </div>
            <div className="modlist-card__corner">
                {followers !== null && (
                    <span className="modlist-card__followers" title={followerText(followers)}>
                        <Icon name="follow" size={14} />
                        {followers}
                    </span>
                )}
                {props.following && (
                    <span title="Following" aria-label="Following">
                        <Icon name="follow" size={16} />
                    </span>
                )}
                {props.published && (
                    <span title="Published" aria-label="Published">
                        <Icon name="published" size={16} />
                    </span>
                )}
            </div>
        </div>
    );
}
