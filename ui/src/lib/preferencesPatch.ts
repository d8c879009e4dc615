// `update_preferences` takes every field of its patch; a field sent as null is left as it is.

import type { PreferencesPatch } from "../bindings";

/** A `PreferencesPatch` with only the given fields set. */
export function preferencesPatch(patch: Partial<PreferencesPatch>): PreferencesPatch {
    return {
        offlineMode: null,
        targetGameVersion: null,
        requireExactVersionMatch: null,
        modCacheLimitMb: null,
        skip: null,
        updateExcluded: null,
        favourite: null,
        modUsageTracking: null,
        ...patch,
    };
}
