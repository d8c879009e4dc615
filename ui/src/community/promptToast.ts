// The sticky "Did your mods work?" toast of the play-session prompt. It stands while the prompt is
// due and its dialog is closed; a new number of mods takes it away and shows it again with the
// new count. Page thread only.

import { useEffect, useRef } from "react";
import { countedWord } from "../lib/words";
import { toast } from "../lib/toast";

export const PROMPT_TOAST_ID = "confirm-working-mods";

export function promptToastMessage(count: number): string {
    return `Let other players know which of your ${countedWord(count, "mod")} work.`;
}

/** Whether the toast stands: the prompt is due with mods and its dialog is closed. */
export function promptToastVisible(due: boolean, count: number, dialogOpen: boolean): boolean {
    return due && count > 0 && !dialogOpen;
}

export function usePromptToast(visible: boolean, count: number, onOpen: () => void): void {
    const open = useRef(onOpen);
    open.current = onOpen;
    useEffect(() => {
        if (!visible) return;
        toast.info(promptToastMessage(count), {
            id: PROMPT_TOAST_ID,
            title: "Did your mods work?",
            duration: null,
            action: { label: "Confirm working mods", onClick: () => open.current() },
        });
        return () => toast.dismiss(PROMPT_TOAST_ID);
    }, [visible, count]);
}
