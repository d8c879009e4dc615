import { describe, expect, it } from "vitest";
import type { CloudSlots, CloudSlotView } from "../bindings";
import {
    blockedReason,
    followersSentence,
    LIMIT_MESSAGE,
    newFollowersText,
    publishDecision,
    publishedMessage,
    unpublishQuestion,
} from "./publishingRules";
import { cloudStatus as status } from "./testCloudStatus";

const slot = (index: number, name: string | null = `List ${index}`): CloudSlotView => ({
    info: { slot: `slot${index}`, registryId: `r${index}`, name, version: null, revision: 1, updatedMs: null, modCount: 1 },
    subscribers: 0,
    localId: null,
});
const slots = (filled: number, newSubscribers: [string, number][] = []): CloudSlots => ({
    playerName: "P",
    slots: [1, 2, 3, 4, 5].map((index) => (index <= filled ? slot(index) : null)),
    newSubscribers,
    localChanges: false,
});

describe("blocked reason", () => {
    const everything = { legacyIdentity: true, playerProblem: "No player name", signInProblem: "Sign-in failed" };
    it.each([
        ["offline in the settings", true, status(everything), "Turn off offline mode to publish."],
        ["offline by the status", false, status({ ...everything, offline: true }), "Turn off offline mode to publish."],
        ["status not loaded", false, undefined, "Checking the cloud…"],
        ["previous project", false, status(everything), "Move your account first (see Online modlists)."],
        ["player problem", false, status({ ...everything, legacyIdentity: false }), "No player name"],
        ["sign-in problem", false, status({ signInProblem: "Sign-in failed" }), "Sign-in failed"],
        ["nothing", false, status(), null],
    ])("%s", (_, offline, given, reason) => {
        expect(blockedReason(offline, given)).toBe(reason);
    });
});

describe("publish decision", () => {
    const unpublished = { published: null };
    const published = { published: { registryId: "r1", revision: 2, changed: true } };
    it.each([
        ["blocked", unpublished, "Checking the cloud…", slots(0), { kind: "refuse", message: "Checking the cloud…" }],
        ["five full, new list", unpublished, null, slots(5), { kind: "refuse", message: LIMIT_MESSAGE }],
        ["five full, published list", published, null, slots(5), { kind: "publish" }],
        ["four full", unpublished, null, slots(4), { kind: "publish" }],
        ["slots not loaded", unpublished, null, undefined, { kind: "publish" }],
    ])("%s", (_, list, blocked, given, decision) => {
        expect(publishDecision(list, blocked, given)).toEqual(decision);
    });

    it.each([
        ["first publish", null, { revision: 1 }, 'Published "Mine".'],
        ["first publish without a revision", null, null, 'Published "Mine".'],
        ["republish raising the revision", 2, { revision: 3 }, 'Published "Mine" (revision 3).'],
        ["republish keeping it", 3, { revision: 3 }, 'Published "Mine".'],
    ])("%s", (_, before, after, text) => {
        const view = (revision: number) => ({ registryId: "r", revision, changed: false });
        expect(
            publishedMessage(
                { published: before === null ? null : view(before) },
                { name: "Mine", published: after === null ? null : view(after.revision) },
            ),
        ).toBe(text);
    });
});

describe("follower texts", () => {
    it.each([
        [0, ""],
        [1, " Your 1 follower keeps their copy but gets no more updates."],
        [2, " Your 2 followers keep their copies but get no more updates."],
    ])("%i followers", (count, text) => {
        expect(followersSentence(count)).toBe(text);
        expect(unpublishQuestion("Mine", count)).toBe(`Unpublish "Mine"? Your saved copy stays.${text}`);
    });

    it("names each list with new followers, and an unknown one as a modlist", () => {
        expect(newFollowersText(slots(2, [["r1", 2], ["r2", 1], ["gone", 4]]))).toBe("List 1 (+2), List 2 (+1), a modlist (+4)");
    });
});
