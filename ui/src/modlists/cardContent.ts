// What a stored list's card says: its three rows, its facts, its badges and its default icon,
// given the cloud slot of a published list when that is known.

import type { ModlistKind, ModlistSummary } from "../bindings";
import type { IconName } from "../lib/iconNames";
import { countedWord } from "../lib/words";
import type { CardBadge } from "./ModlistCard";

/** What the page knows of a published list's cloud slot. */
export interface SlotFacts {
    revision: number;
    followers: number;
}

export const KIND_LABELS: Readonly<Record<ModlistKind, string>> = {
    modlist: "Modlist",
    backup: "Backup",
    group: "Group",
};

export const KIND_ICONS: Readonly<Record<ModlistKind, IconName>> = {
    modlist: "lists",
    backup: "history",
    group: "layers",
};

export function cardRows(list: ModlistSummary): string[] {
    const first =
        list.kind === "group"
            ? `Group of ${countedWord(list.group?.members.length ?? 0, "list")}`
            : list.uploader
              ? `By ${list.uploader}`
              : KIND_LABELS[list.kind];
    const second = list.error ? "Can't be read" : countedWord(list.mods.length, "mod");
    const third = list.gameVersion ? `VS ${list.gameVersion}` : "Any game version";
    return [first, second, third];
}

export function cardFacts(list: ModlistSummary, slot: SlotFacts | null): string[] {
    const facts: string[] = [];
    if (list.subscription) facts.push(`Revision ${list.subscription.syncedRevision}`);
    if (list.published) facts.push(`Revision ${slot?.revision ?? list.published.revision}`);
    if (list.configCount > 0) facts.push(countedWord(list.configCount, "config"));
    const conflicts = list.group?.conflicts.length ?? 0;
    if (list.kind === "group" && conflicts > 0) facts.push(`${conflicts} to check`);
    if (!list.active && list.downloadsNeeded > 0) facts.push(`${list.downloadsNeeded} to download`);
    return facts;
}

export function cardBadges(list: ModlistSummary): CardBadge[] {
    const badges: CardBadge[] = [];
    if (list.active) badges.push({ label: "Active" });
    if (list.subscription?.updateAvailable) badges.push({ label: "Update available" });
    if (list.published?.changed) badges.push({ label: "Changes to publish", tooltip: "Not published yet" });
    return badges;
}

/** A saved modlist: of kind `modlist`, following nothing and readable. */
export function isSavedModlist(list: ModlistSummary): boolean {
    return list.kind === "modlist" && !list.subscription && !list.error;
}
