// How the details pane words a mod's dependencies.

import type { Dependency } from "../bindings";

const ANY_VERSION = "*";

/** "It needs {mod id}", with " {version} or newer" for a required version, and a full stop. */
export function missingDependencyLine(dependency: Dependency): string {
    const version = dependency.version && dependency.version !== ANY_VERSION ? ` ${dependency.version} or newer` : "";
    return `It needs ${dependency.modId}${version}.`;
}

/** A dependency as "About this file" lists it: the game by its name, " {version}+" when required. */
export function dependencyLabel(dependency: Dependency): string {
    const name = dependency.modId === "game" ? "Vintage Story" : dependency.modId;
    const version = dependency.version && dependency.version !== ANY_VERSION ? ` ${dependency.version}+` : "";
    return `${name}${version}`;
}
