// The cloud status for the community tests: a signed-in, online player "P" over the given fields.

import type { CloudStatus } from "../bindings";

export function cloudStatus(overrides: Partial<CloudStatus> = {}): CloudStatus {
    return {
        offline: false,
        hasIdentity: true,
        playerName: "P",
        playerProblem: null,
        legacyIdentity: false,
        signInProblem: null,
        ...overrides,
    };
}
