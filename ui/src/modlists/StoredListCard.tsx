// The card of a stored list, as the Modlists page and the modlist picker draw it.

import type { MouseEvent } from "react";
import type { ModlistSummary } from "../bindings";
import { formatAgo } from "../lib/formatDates";
import { cardBadges, cardFacts, cardRows, KIND_ICONS, type SlotFacts } from "./cardContent";
import { ModlistCard, type SelectPress } from "./ModlistCard";

export interface StoredListCardProps {
    list: ModlistSummary;
    slot: SlotFacts | null;
    now: number;
    selected: boolean;
    onSelect?: (event: SelectPress) => void;
    onLoad?: () => void;
    onContextMenu?: (event: MouseEvent) => void;
}

export function StoredListCard({ list, slot, now, ...handlers }: StoredListCardProps) {
    return (
        <ModlistCard
            cardKey={list.id}
            title={list.name}
            icon={list.icon}
            color={list.iconColor}
            defaultIcon={KIND_ICONS[list.kind]}
            rows={cardRows(list)}
            facts={cardFacts(list, slot)}
            date={list.modifiedMs ? formatAgo(list.modifiedMs, now) : null}
            badges={cardBadges(list)}
            followers={slot ? slot.followers : null}
            following={!!list.subscription}
            published={!!list.published}
            stacked={list.kind === "group"}
            {...handlers}
        />
    );
}
