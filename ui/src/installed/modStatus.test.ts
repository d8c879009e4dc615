import { describe, expect, it } from "vitest";
import type { InstalledMod } from "../bindings";
import { installedMod, modDbSummary, offer } from "../test/installedMods";
import { hasProblems, isManageable, modStatus, shownLatestVersion, sideLabel, statusText } from "./modStatus";

describe("a mod's status", () => {
    const cases: [string, Partial<InstalledMod>, string, string][] = [
        ["a loose .cs mod with a read error", { sourceKind: "sourceCode", error: "bad" }, "error", "Not manageable"],
        ["a .dll mod with a read error", { sourceKind: "assembly", error: "bad" }, "error", "Not manageable"],
        ["a broken zip", { error: "not a zip" }, "error", "Can't read"],
        ["a disabled mod with a load error", { isActive: false, loadError: "x" }, "disabled", "Disabled"],
        ["an active mod whose only problem is a copy", { loadError: "dup", duplicates: ["/b.zip"] }, "problem", "Duplicate"],
        [
            "a copy that also misses a dependency",
            { loadError: "x", duplicates: ["/b.zip"], missingDependencies: [{ modId: "lib", version: "*" }] },
            "problem",
            "Missing dependency",
        ],
        ["a copy whose dependency has errors", { loadError: "x", duplicates: ["/b"], dependencyHasErrors: true }, "problem", "Dependency problem"],
        ["an active mod", {}, "active", "Active"],
    ];
    it.each(cases)("%s", (_name, fields, status, text) => {
        const mod = installedMod({ key: "m", ...fields });
        expect(modStatus(mod)).toBe(status);
        expect(statusText(mod)).toBe(text);
    });

    it("can switch only mods with an id that are not code", () => {
        expect(isManageable(installedMod({ key: "a" }))).toBe(true);
        expect(isManageable(installedMod({ key: "a", modId: "" }))).toBe(false);
        expect(isManageable(installedMod({ key: "a", sourceKind: "sourceCode" }))).toBe(false);
        expect(isManageable(installedMod({ key: "a", sourceKind: "assembly" }))).toBe(false);
        expect(isManageable(installedMod({ key: "a", sourceKind: "folder" }))).toBe(true);
    });

    it("has problems with an error or a load error, whether on or off", () => {
        expect(hasProblems(installedMod({ key: "a", loadError: "x", isActive: false }))).toBe(true);
        expect(hasProblems(installedMod({ key: "a" }))).toBe(false);
    });

    it("shows the offer, else the latest compatible, else the latest version", () => {
        expect(shownLatestVersion(modDbSummary({ update: offer("3"), latestCompatibleVersion: "2", latestVersion: "4" }))).toBe("3");
        expect(shownLatestVersion(modDbSummary({ latestCompatibleVersion: "2", latestVersion: "4" }))).toBe("2");
        expect(shownLatestVersion(modDbSummary({ latestVersion: "4" }))).toBe("4");
        expect(shownLatestVersion(undefined)).toBeNull();
    });

    it("labels sides without regard to case", () => {
        expect(["Both", "universal", "CLIENT", "server", "odd"].map(sideLabel)).toEqual([
            "Client and server",
            "Client and server",
            "Client only",
            "Server only",
            "odd",
        ]);
    });
});
