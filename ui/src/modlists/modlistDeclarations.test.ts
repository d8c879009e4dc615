// The generated declarations of the modlist shapes that cross the bridge: their keys in order,
// which may be null, and the variants of the enumerations. Read from the generated bindings file
// itself, so a change of the back end's records shows up here.

import { describe, expect, it } from "vitest";
import { declaredFields, declaredVariants } from "../test/declarations";

const S = "string";
const SN = "string | null";
const N = "number";
const B = "boolean";

describe("modlist declarations", () => {
    it.each<[string, [string, string][]]>([
        ["ModlistSummary", [
            ["id", S], ["kind", "ModlistKind"], ["fileName", S], ["name", S], ["description", SN], ["icon", SN],
            ["iconColor", SN], ["version", SN], ["gameVersion", SN], ["uploader", SN], ["modifiedMs", "number | null"],
            ["mods", "ModlistModView[]"], ["configCount", N], ["hasVersions", B], ["error", SN], ["group", "GroupView | null"],
            ["active", B], ["downloadsNeeded", N], ["subscription", "SubscriptionView | null"], ["published", "PublishedView | null"],
        ]],
        ["ModlistModView", [["modId", S], ["version", SN], ["isActive", "boolean | null"]]],
        ["GroupView", [["members", "GroupMemberView[]"], ["conflicts", "GroupConflict[]"]]],
        ["GroupMemberView", [["reference", S], ["id", SN], ["name", S], ["missing", B]]],
        ["GroupConflict", [["modId", S], ["choices", "ConflictChoice[]"], ["selected", S], ["resolvedByUser", B]]],
        ["ConflictChoice", [["reference", S], ["modlistName", S], ["version", SN], ["hasConfig", B]]],
        ["SubscriptionView", [["registryId", S], ["syncedRevision", N], ["remoteRevision", N], ["updateAvailable", B], ["sourceGone", B]]],
        ["PublishedView", [["registryId", S], ["revision", N], ["changed", B]]],
        ["SaveDefaults", [["uploader", SN], ["gameVersion", SN], ["configs", "ConfigCandidate[]"], ["disabledMods", "DisabledMod[]"]]],
        ["DisabledMod", [["modId", S], ["name", S]]],
        ["ConfigCandidate", [["relativePath", S], ["modId", SN], ["modName", SN], ["sizeBytes", N]]],
        ["ConfigChoice", [["relativePath", S], ["modId", SN]]],
        ["SaveModlistRequest", [
            ["name", S], ["description", SN], ["gameVersion", SN], ["uploader", SN], ["configs", "ConfigChoice[]"],
            ["overwrite", B], ["icon", SN], ["iconColor", SN],
        ]],
        ["SaveResult", [["saved", "ModlistSummary"], ["warnings", "string[]"]]],
        ["BuilderVersion", [["modId", S], ["version", SN], ["compatible", B]]],
        ["ModlistSource", [["id", SN], ["file", SN], ["online", SN]]],
        ["ModlistPreview", [
            ["name", S], ["kind", "ModlistKind | null"], ["modCount", N], ["hasVersions", B], ["hasStatus", B],
            ["plan", "ApplyPlan"], ["fromLibrary", N], ["toDownload", N], ["configFiles", "string[]"], ["conflicts", "GroupConflict[]"],
        ]],
        ["ApplyPlan", [
            ["install", "PlannedInstall[]"], ["changeVersion", "PlannedVersionChange[]"], ["remove", "PlannedModRef[]"],
            ["states", "PlannedState[]"], ["disabledEntries", "string[] | null"], ["skipped", "string[]"], ["toggles", N],
        ]],
        ["PlannedInstall", [["modId", S], ["version", SN]]],
        ["PlannedVersionChange", [["key", S], ["modId", S], ["name", S], ["from", SN], ["to", S]]],
        ["PlannedModRef", [["key", S], ["modId", S], ["name", S]]],
        ["PlannedState", [["modId", S], ["active", B]]],
        ["ApplyReport", [
            ["installed", N], ["changed", N], ["removed", N], ["toLibrary", N], ["toggled", N], ["configsWritten", N],
            ["failures", "string[]"], ["skipped", "string[]"], ["cancelled", B], ["backupId", SN], ["list", "ModList | null"],
        ]],
        ["ModlistModCard", [
            ["modId", S], ["name", SN], ["author", SN], ["side", SN], ["logoUrl", SN], ["pageUrl", SN],
            ["downloads", "number | null"], ["installedVersion", SN], ["libraryVersions", "string[]"], ["notOnModDb", B],
        ]],
    ])("%s", (name, fields) => {
        expect(declaredFields(name)).toEqual(fields);
    });

    // The back end also takes these requests with their nullable keys left out (marked "?");
    // the page sends every key.
    it.each<[string, [string, string][]]>([
        ["SaveGroupRequest", [["id?", SN], ["name", S], ["description?", SN], ["version?", SN], ["members", "string[]"]]],
        ["SaveBuiltModlistRequest", [["id?", SN], ["name", S], ["mods", "BuiltModlistMod[]"]]],
        ["BuiltModlistMod", [["modId", S], ["version?", SN]]],
    ])("%s", (name, fields) => {
        expect(declaredFields(name)).toEqual(fields);
    });

    it.each([
        ["ModlistKind", ["modlist", "backup", "group"]],
        ["LoadMode", ["replace", "add", "statesOnly"]],
        ["ExportFormat", ["json", "pdf"]],
    ])("%s variants", (name, variants) => {
        expect(declaredVariants(name)).toEqual(variants);
    });
});
