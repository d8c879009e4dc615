// The cloud queries of the window: the cloud status, one mod version's reports, the community
// listing, the player's own slots and the play-session prompt. Keys, freshness and conditions come
// from the cache module; a failed command becomes a thrown error with the command's message.

import { queryOptions, type QueryClient } from "@tanstack/react-query";
import type { CloudStatus } from "../bindings";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheConditions, cacheEffects, cacheKeys, cacheSettings } from "../app/queryCache";
import { toast } from "../lib/toast";

/** Asked only while offline mode is off in the settings. */
export const cloudStatusQuery = (offlineMode: boolean) =>
    queryOptions({
        queryKey: cacheKeys.cloudStatus(),
        queryFn: () => unwrapResult(commandBindings.cloudStatus()),
        enabled: !offlineMode,
        ...cacheSettings.cloudStatus,
    });

export const modReportsQuery = (
    modId: string | null,
    version: string | null,
    status: CloudStatus | undefined,
) =>
    queryOptions({
        queryKey: cacheKeys.modReports(modId ?? "", version ?? ""),
        queryFn: () => unwrapResult(commandBindings.modReports(modId ?? "", version ?? "")),
        enabled: cacheConditions.modReports(modId, version, status),
        ...cacheSettings.modReports,
    });

export const STALE_TOAST_ID = "online-modlists-stale";

/**
 * The community listing, read only while its section is open and the manager is online. Each read
 * refreshes the listing the stored lists' follow states come from, so they are read again too. A
 * listing served from the cache says why in one warning, given when it is read: showing the
 * section again shows the same listing, not a new warning.
 */
export const onlineModlistsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.onlineModlists(),
        queryFn: async ({ client }) => {
            const listing = await unwrapResult(commandBindings.onlineModlists());
            cacheEffects.onlineListingRead(client);
            if (listing.error) toast.warning(listing.error, { id: STALE_TOAST_ID, title: "Couldn't refresh online modlists" });
            return listing;
        },
        enabled,
        ...cacheSettings.onlineModlists,
    });

export const cloudSlotsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.cloudSlots(),
        queryFn: () => unwrapResult(commandBindings.myCloudSlots()),
        enabled,
        ...cacheSettings.cloudSlots,
    });

export const playSessionsQuery = (enabled: boolean) =>
    queryOptions({
        queryKey: cacheKeys.playSessions(),
        queryFn: () => unwrapResult(commandBindings.checkPlaySessions()),
        enabled,
        ...cacheSettings.playSessions,
    });

/** Reports can be sent: the status is in, online, on the current project and signed in fine. */
export function canSendReports(status: CloudStatus | undefined): boolean {
    return !!status && !status.offline && !status.legacyIdentity && !status.signInProblem;
}

/**
 * After a cloud action: the first one that needs a session signs this installation up, so a
 * cached status without an identity is read again (the player's slots wait for the identity).
 */
export function refreshStatusAfterSignUp(client: QueryClient): void {
    const status = client.getQueryData<CloudStatus>(cacheKeys.cloudStatus());
    if (status && !status.hasIdentity) void client.invalidateQueries({ queryKey: cacheKeys.cloudStatus() });
}
