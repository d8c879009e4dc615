// The "New followers" toast: shown when the player's slots report new followers, updated in place
// when the list or its texts change, and acknowledged with every listed registry id when it goes
// away by any means (closed, timed out or pushed out by newer toasts). Page thread only.

import { useEffect, useRef } from "react";
import type { CloudSlots } from "../bindings";
import { toast } from "../lib/toast";
import { newFollowersText } from "./publishingRules";

export const NEW_FOLLOWERS_TOAST_ID = "new-followers";
export const NEW_FOLLOWERS_MS = 12_000;

export function useNewFollowersNotice(slots: CloudSlots | undefined, acknowledge: (registryIds: string[]) => void): void {
    const shown = useRef("");
    const acknowledgeRef = useRef(acknowledge);
    acknowledgeRef.current = acknowledge;
    useEffect(() => {
        if (!slots) return;
        if (slots.newSubscribers.length === 0) {
            shown.current = "";
            return;
        }
        const ids = slots.newSubscribers.map(([registryId]) => registryId);
        const text = newFollowersText(slots);
        const signature = JSON.stringify([ids, text]);
        if (signature === shown.current) return;
        shown.current = signature;
        toast.info(text, {
            id: NEW_FOLLOWERS_TOAST_ID,
            title: "New followers",
            duration: NEW_FOLLOWERS_MS,
            onDismiss: () => acknowledgeRef.current(ids),
        });
    }, [slots]);
}
