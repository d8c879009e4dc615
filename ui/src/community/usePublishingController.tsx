// The publishing actions of the Modlists page's own saved lists: publish (with the five-slot limit
// checked before any call), unpublish (silent or confirmed), edit the online details, and the
// "New followers" notice. It reads the cloud status and the player's slots and tells the page why
// publishing is blocked, whether a publish or unpublish runs, and the slot of a published list.
// Every action marks the community entries, the stored lists and the slots stale when it ends.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useState } from "react";
import type { ModlistSummary } from "../bindings";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import type { PublishingController, UnpublishMode } from "../modlists/publishing";
import { askQuestion } from "../shell/nativeDialogs";
import { cloudSlotsQuery, cloudStatusQuery, refreshStatusAfterSignUp } from "./cloudQueries";
import { EditPublishedDialog, type EditTarget } from "./EditPublishedDialog";
import { useNewFollowersNotice } from "./newFollowers";
import {
    BLOCKED_TITLE,
    blockedReason,
    publishDecision,
    publishedMessage,
    unpublishQuestion,
    usedSlots,
} from "./publishingRules";

/** The real publishing controller of the Modlists page. */
export function usePublishingController(offlineMode: boolean): PublishingController {
    const client = useQueryClient();
    const status = useQuery(cloudStatusQuery(offlineMode));
    const blocked = blockedReason(offlineMode, status.data);
    const slots = useQuery(cloudSlotsQuery(blocked === null && status.data?.hasIdentity === true));
    const [running, setRunning] = useState(0);
    const [editing, setEditing] = useState<EditTarget | null>(null);

    useEffect(() => {
        if (slots.data) cacheEffects.cloudSlotsRead(client, slots.data);
    }, [client, slots.data]);

    const acknowledge = useCallback(
        (registryIds: string[]) => {
            void unwrapResult(commandBindings.acknowledgeSubscriberNotices(registryIds))
                .catch((failure) => toast.error(errorMessage(failure)))
                .finally(() => cacheEffects.cloudChanged(client));
        },
        [client],
    );
    useNewFollowersNotice(slots.data, acknowledge);

    const slotOf = useCallback(
        (registryId: string | null | undefined) =>
            (registryId && slots.data?.slots.find((slot) => slot?.info.registryId === registryId)) || null,
        [slots.data],
    );

    const track = useCallback(
        async <T,>(work: () => Promise<T>): Promise<T> => {
            setRunning((count) => count + 1);
            try {
                return await work();
            } finally {
                cacheEffects.cloudChanged(client);
                refreshStatusAfterSignUp(client);
                setRunning((count) => count - 1);
            }
        },
        [client],
    );

    const publish = useCallback(
        async (list: ModlistSummary) => {
            const decision = publishDecision(list, blocked, slots.data);
            if (decision.kind === "refuse") {
                toast.error(decision.message, { title: BLOCKED_TITLE });
                return;
            }
            await track(async () => {
                try {
                    const summary = await unwrapResult(commandBindings.publishSavedModlist(list.id));
                    cacheEffects.storedListSaved(client, summary);
                    toast.success(publishedMessage(list, summary));
                } catch (failure) {
                    toast.error(errorMessage(failure));
                }
            });
        },
        [blocked, client, slots.data, track],
    );

    const unpublish = useCallback(
        async (list: ModlistSummary, mode: UnpublishMode) => {
            const silent = mode === "silent";
            if (blocked) {
                toast.error(blocked, { title: BLOCKED_TITLE });
                return false;
            }
            if (!silent) {
                const followers = slotOf(list.published?.registryId)?.subscribers ?? 0;
                const confirmed = await askQuestion(unpublishQuestion(list.name, followers), {
                    title: "Unpublish modlist",
                    kind: "warning",
                    okLabel: "Unpublish",
                    cancelLabel: "Cancel",
                });
                if (!confirmed) return false;
            }
            return track(async () => {
                try {
                    const summary = await unwrapResult(commandBindings.unpublishModlist(list.id));
                    cacheEffects.storedListSaved(client, summary);
                    if (!silent) toast.success(`"${list.name}" is no longer published.`);
                    return true;
                } catch (failure) {
                    toast.error(errorMessage(failure));
                    return false;
                }
            });
        },
        [blocked, client, slotOf, track],
    );

    const editDetails = useCallback(
        (list: ModlistSummary) => {
            if (!list.published) return;
            if (blocked) {
                toast.error(blocked, { title: BLOCKED_TITLE });
                return;
            }
            const slot = slotOf(list.published.registryId);
            setEditing({
                registryId: list.published.registryId,
                name: list.name,
                description: list.description ?? "",
                gameVersion: list.gameVersion ?? "",
                icon: list.icon,
                iconColor: list.iconColor,
                revision: slot?.info.revision ?? list.published.revision,
                followers: slot?.subscribers ?? 0,
            });
        },
        [blocked, slotOf],
    );

    const dialog = editing ? <EditPublishedDialog target={editing} onClose={() => setEditing(null)} /> : null;
    const used = usedSlots(slots.data);
    return useMemo(
        () => ({ blockedReason: blocked, busy: running > 0, usedSlots: used, slotOf, publish, unpublish, editDetails, dialog }),
        [blocked, running, used, slotOf, publish, unpublish, editDetails, dialog],
    );
}
