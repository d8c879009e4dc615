// The card of a world, as `ModlistCard` draws it: the globe unless the linked list gives its own
// icon and colours, what the world is linked to and was played with, its size and copies, and
// the "Ready" and "Older versions" badges.

import type { WorldSummary } from "../bindings";
import { formatAgo } from "../lib/formatDates";
import { formatBytes } from "../lib/formatNumbers";
import type { CardBadge } from "../modlists/ModlistCard";
import { backupsFact, differenceText, lastPlayedText, type LinkedList, linkText, newestMatch } from "./worldTexts";

export interface WorldCardContent {
    icon: string | null;
    color: string | null;
    rows: string[];
    facts: string[];
    date: string | null;
    badges: CardBadge[];
}

export function worldCardContent(world: WorldSummary, linked: LinkedList, now: number): WorldCardContent {
    const list = linked.kind === "list" ? linked.list : null;
    const badges: CardBadge[] = [];
    if (list?.active) badges.push({ label: "Ready", tooltip: "Your mods match the linked modlist" });
    const match = newestMatch(world);
    const difference = match ? differenceText(match) : null;
    if (difference) badges.push({ label: "Older versions", tooltip: difference });
    return {
        icon: list?.icon ?? null,
        color: list?.iconColor ?? null,
        rows: [linkText(linked), lastPlayedText(world), formatBytes(world.sizeBytes)],
        facts: [backupsFact(world)],
        date: world.modifiedMs === null ? null : formatAgo(world.modifiedMs, now),
        badges,
    };
}
