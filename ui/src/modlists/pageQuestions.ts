// The confirmations of the Modlists page: deleting lists (unpublishing the published ones first)
// and replacing a saved list's mods with the enabled mods.

import type { ModlistSummary, Os } from "../bindings";
import { trashName } from "./loadTexts";

export interface Question {
    message: string;
    title: string;
    okLabel: string;
}

export function deleteQuestion(lists: readonly ModlistSummary[], os: Os): Question {
    const subject = lists.length === 1 ? `"${lists[0]!.name}"` : `${lists.length} items`;
    const base = `Move ${subject} to the ${trashName(os)}?`;
    const published = lists.filter((list) => list.published);
    if (published.length === 0) return { message: base, title: "Delete", okLabel: "Delete" };
    const names = published.map((list) => `"${list.name}"`).join(", ");
    const verb = published.length === 1 ? "is" : "are";
    return {
        message: `${base} ${names} ${verb} unpublished first. Followers keep their copies.`,
        title: "Delete",
        okLabel: "Unpublish and delete",
    };
}

/** Followers: the count of the list's cloud slot, when known. */
export function updateQuestion(list: ModlistSummary, followers: number | null): string {
    let message = `Replace the mods in "${list.name}" with your enabled mods?`;
    if (list.published) {
        message += " The changes are published";
        if (followers && followers > 0) message += ` to your ${followers} follower${followers === 1 ? "" : "s"}`;
        message += ".";
    }
    return message;
}
