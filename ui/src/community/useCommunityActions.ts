// The actions on community entries that the section and the online details share: follow or
// save a copy, and hide (an entry, an uploader, or show everything again). Both views see one
// running flag, so neither starts a second save or hide while one runs. Every action marks the
// community entries, the stored lists and the slots stale when it ends.

import { useIsMutating, useMutation, useQueryClient } from "@tanstack/react-query";
import type { HideRequest, OnlineEntry, RegistryEntry } from "../bindings";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { refreshStatusAfterSignUp } from "./cloudQueries";

const COMMUNITY_ACTION = ["communityAction"] as const;

export interface CommunityActions {
    /** A save or hide is running. */
    running: boolean;
    save: (entry: OnlineEntry, follow: boolean) => void;
    /** Hides; `onHidden` runs after a successful hide. */
    hide: (request: HideRequest, onHidden?: () => void) => void;
}

export function useCommunityActions(): CommunityActions {
    const client = useQueryClient();
    const running = useIsMutating({ mutationKey: COMMUNITY_ACTION }) > 0;
    const save = useMutation({
        mutationKey: COMMUNITY_ACTION,
        mutationFn: ({ entry, follow }: { entry: OnlineEntry; follow: boolean }) =>
            unwrapResult(commandBindings.saveOnlineCopy(entry.entry.registryId, follow)),
        onSuccess: (saved, { follow }) => toast.success(follow ? `Following "${saved.name}".` : `Saved "${saved.name}".`),
        onError: (failure) => toast.error(errorMessage(failure)),
        onSettled: () => {
            cacheEffects.cloudChanged(client);
            refreshStatusAfterSignUp(client);
        },
    });
    const hide = useMutation({
        mutationKey: COMMUNITY_ACTION,
        mutationFn: ({ request }: { request: HideRequest; onHidden?: () => void }) =>
            unwrapResult(commandBindings.hideOnline(request)),
        onSuccess: (_, { onHidden }) => onHidden?.(),
        onError: (failure) => toast.error(errorMessage(failure)),
        onSettled: () => cacheEffects.cloudChanged(client),
    });
    return {
        running,
        save: (entry, follow) => {
            if (!running) save.mutate({ entry, follow });
        },
        hide: (request, onHidden) => {
            if (!running) hide.mutate({ request, onHidden });
        },
    };
}

export const hideEntry = (registryId: string): HideRequest => ({ registryId, author: null, authorId: null, clear: false });
/** Hides by the uploader's id, which only its player can publish under; by the name only for a list without one. */
export const hideAuthor = ({ uploader, uploaderId }: RegistryEntry): HideRequest =>
    uploaderId ? { registryId: null, author: null, authorId: uploaderId, clear: false } : { registryId: null, author: uploader, authorId: null, clear: false };
export const SHOW_HIDDEN: HideRequest = { registryId: null, author: null, authorId: null, clear: true };
