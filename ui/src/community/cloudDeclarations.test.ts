// The generated declarations of the cloud shapes that cross the bridge, and how a report request
// travels: the key of a removed report's option is kept, with null.

import { describe, expect, it } from "vitest";
import { commandBindings } from "../bindings";
import { declaredFields, declaredVariants } from "../test/declarations";
import { installFakeShell } from "../test/fakeShell";

const S = "string";
const SN = "string | null";
const N = "number";
const NN = "number | null";
const B = "boolean";

describe("cloud declarations", () => {
    it.each<[string, [string, string][]]>([
        ["CloudStatus", [["offline", B], ["hasIdentity", B], ["playerName", SN], ["playerProblem", SN], ["legacyIdentity", B], ["signInProblem", SN]]],
        ["OnlineListing", [["entries", "OnlineEntry[]"], ["hiddenModlists", N], ["hiddenAuthors", N], ["error", SN]]],
        ["OnlineEntry", [["entry", "RegistryEntry"], ["subscribers", N], ["subscribed", B], ["mine", B], ["localId", SN]]],
        ["RegistryEntry", [
            ["registryId", S], ["name", SN], ["description", SN], ["icon", SN], ["iconColor", SN], ["version", SN],
            ["uploader", SN], ["uploaderId", SN], ["gameVersion", SN], ["mods", "RegistryMod[]"], ["revision", N], ["createdMs", NN],
            ["updatedMs", NN], ["complete", B],
        ]],
        ["RegistryMod", [["modId", S], ["version", SN]]],
        ["HideRequest", [["registryId", SN], ["author", SN], ["authorId", SN], ["clear", B]]],
        ["CloudSlots", [["playerName", S], ["slots", "(CloudSlotView | null)[]"], ["newSubscribers", "[string, number][]"], ["localChanges", B]]],
        ["CloudSlotView", [["info", "SlotInfo"], ["subscribers", N], ["localId", SN]]],
        ["SlotInfo", [["slot", S], ["registryId", SN], ["name", SN], ["version", SN], ["revision", N], ["updatedMs", NN], ["modCount", N]]],
        ["EditPublishedRequest", [["registryId", S], ["edit", "DetailsEdit"]]],
        ["DetailsEdit", [["description", SN], ["gameVersion", SN], ["icon", SN], ["iconColor", SN]]],
        ["MigrationReport", [["moved", "string[]"], ["legacyFile", S]]],
        ["VoteSummary", [
            ["fullyFunctional", N], ["noIssuesSoFar", N], ["someIssuesButWorks", N], ["notFunctional", N],
            ["crashesOrFreezesGame", N], ["problemComments", "string[]"], ["myVote", "VoteOption | null"],
            ["myComment", SN], ["fetchedMs", N],
        ]],
        ["ReportRequest", [["modId", S], ["version", S], ["option", "VoteOption | null"], ["comment", SN]]],
        ["UsagePrompt", [["due", B], ["longSessions", N], ["mods", "UsageMod[]"]]],
        ["UsageMod", [["key", S], ["modId", S], ["name", S], ["version", S], ["gameVersion", S], ["sessions", N]]],
    ])("%s", (name, fields) => {
        expect(declaredFields(name)).toEqual(fields);
    });

    it("lists the answers best first", () => {
        expect(declaredVariants("VoteOption")).toEqual([
            "fullyFunctional",
            "noIssuesSoFar",
            "someIssuesButWorks",
            "notFunctional",
            "crashesOrFreezesGame",
        ]);
    });

    it("sends a removal with the option key present and null", async () => {
        const shell = installFakeShell({ submit_mod_report: () => null });
        await commandBindings.submitModReport({ modId: "carts", version: "1.0.0", option: null, comment: null });
        expect(JSON.stringify(shell.calls("submit_mod_report")[0]!.args)).toBe(
            '{"request":{"modId":"carts","version":"1.0.0","option":null,"comment":null}}',
        );
    });
});
