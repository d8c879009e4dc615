// The decisions and texts of publishing a saved modlist: why publishing is blocked right now, what
// "Publish" does with the five slots, the toasts after a publish, and the unpublish question.
// Pure functions; the controller calls the commands.

import type { CloudSlots, CloudStatus, ModlistSummary } from "../bindings";

/** How many modlists one player can publish. */
export const PUBLISH_LIMIT = 5;
export const LIMIT_MESSAGE = "You can publish up to 5 modlists. Unpublish one first.";
export const BLOCKED_TITLE = "Can't publish right now";

/** Why publishing isn't possible now, in order of what the player must fix first; null when it is. */
export function blockedReason(offlineMode: boolean, status: CloudStatus | undefined): string | null {
    if (offlineMode || status?.offline) return "Turn off offline mode to publish.";
    if (!status) return "Checking the cloud…";
    if (status.legacyIdentity) return "Move your account first (see Online modlists).";
    return status.playerProblem ?? status.signInProblem ?? null;
}

export function usedSlots(slots: CloudSlots | undefined): number {
    return slots ? slots.slots.filter((slot) => slot !== null).length : 0;
}

export type PublishDecision = { kind: "refuse"; message: string } | { kind: "publish" };

/** Whether "Publish" may call the back end: not while blocked, not into a sixth slot. */
export function publishDecision(
    list: Pick<ModlistSummary, "published">,
    blocked: string | null,
    slots: CloudSlots | undefined,
): PublishDecision {
    if (blocked) return { kind: "refuse", message: blocked };
    if (!list.published && slots && usedSlots(slots) >= PUBLISH_LIMIT) {
        return { kind: "refuse", message: LIMIT_MESSAGE };
    }
    return { kind: "publish" };
}

/** The success toast of a publish; the revision shows only when a republish raised it. */
export function publishedMessage(
    before: Pick<ModlistSummary, "published">,
    after: Pick<ModlistSummary, "name" | "published">,
): string {
    const revision = after.published?.revision ?? 1;
    if (before.published && revision > before.published.revision) {
        return `Published "${after.name}" (revision ${revision}).`;
    }
    return `Published "${after.name}".`;
}

/** The followers' sentence of the unpublish question, empty without followers. */
export function followersSentence(followers: number): string {
    if (followers <= 0) return "";
    return followers === 1
        ? " Your 1 follower keeps their copy but gets no more updates."
        : ` Your ${followers} followers keep their copies but get no more updates.`;
}

export function unpublishQuestion(name: string, followers: number): string {
    return `Unpublish "${name}"? Your saved copy stays.${followersSentence(followers)}`;
}

/** "{slot name} (+{count})" for each list with new followers, joined. */
export function newFollowersText(slots: CloudSlots): string {
    return slots.newSubscribers
        .map(([registryId, count]) => {
            const slot = slots.slots.find((candidate) => candidate?.info.registryId === registryId);
            return `${slot?.info.name ?? "a modlist"} (+${count})`;
        })
        .join(", ");
}
