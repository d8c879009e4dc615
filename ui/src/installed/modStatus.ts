// What the installed mods page says about one mod: whether it can be switched, its status and
// the status's text, whether it has problems, the latest version shown for it and the label of
// its side. Pure functions of the mod and its Mod DB summary.

import type { InstalledMod, ModDbSummary } from "../bindings";

export type ModStatus = "error" | "problem" | "disabled" | "active";

/** Sorting order of the statuses: errors first, active mods last. */
export const STATUS_ORDER: Readonly<Record<ModStatus, number>> = {
    error: 0,
    problem: 1,
    disabled: 2,
    active: 3,
};

type StatusFields = Pick<
    InstalledMod,
    "error" | "loadError" | "isActive" | "sourceKind" | "duplicates" | "missingDependencies" | "dependencyHasErrors"
>;

function isCodeMod(mod: Pick<InstalledMod, "sourceKind">): boolean {
    return mod.sourceKind === "sourceCode" || mod.sourceKind === "assembly";
}

/** A mod can be switched when it has a mod id and is neither loose source code nor an assembly. */
export function isManageable(mod: Pick<InstalledMod, "modId" | "sourceKind">): boolean {
    return mod.modId !== "" && !isCodeMod(mod);
}

export function modStatus(mod: StatusFields): ModStatus {
    if (mod.error) return "error";
    if (!mod.isActive) return "disabled";
    if (mod.loadError) return "problem";
    return "active";
}

export function statusText(mod: StatusFields): string {
    switch (modStatus(mod)) {
        case "error":
            return isCodeMod(mod) ? "Not manageable" : "Can't read";
        case "disabled":
            return "Disabled";
        case "problem":
            if (
                mod.duplicates.length > 0 &&
                mod.missingDependencies.length === 0 &&
                !mod.dependencyHasErrors
            ) {
                return "Duplicate";
            }
            return mod.missingDependencies.length > 0 ? "Missing dependency" : "Dependency problem";
        case "active":
            return "Active";
    }
}

export function hasProblems(mod: Pick<InstalledMod, "error" | "loadError">): boolean {
    return !!mod.error || !!mod.loadError;
}

/** The offered update's version, else the latest compatible version, else the latest one. */
export function shownLatestVersion(summary: ModDbSummary | undefined): string | null {
    if (!summary) return null;
    return summary.update?.version ?? summary.latestCompatibleVersion ?? summary.latestVersion;
}

const SIDE_LABELS: Readonly<Record<string, string>> = {
    both: "Client and server",
    universal: "Client and server",
    client: "Client only",
    server: "Server only",
};

export function sideLabel(side: string): string {
    return SIDE_LABELS[side.toLowerCase()] ?? side;
}
