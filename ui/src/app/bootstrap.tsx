// Starts the page, in this order: the window's script-error logging; the toasts' default error
// action ("Open log"); the suppression of the system context menu (the window's own menus still
// open); the query client, with the window's focus wired to it; then the React tree (PageTree).
// The root may hold the frame drawn ahead of time when the page was built: the first render
// replaces it with the same frame, now live.

import type { QueryClient } from "@tanstack/react-query";
import { createRoot } from "react-dom/client";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import type { ToastAction } from "../lib/toastStore";
import { commandBindings, unwrapResult } from "./commands";
import { PageTree } from "./PageTree";
import { createAppQueryClient, wireWindowFocus } from "./queryClient";
import { installScriptErrorLogging } from "./scriptErrors";

export const OPEN_LOG_ACTION: ToastAction = {
    label: "Open log",
    icon: "lists",
    onClick: () => {
        unwrapResult(commandBindings.openKnownFolder("appLogFile")).catch((failure: unknown) =>
            toast.error(errorMessage(failure)),
        );
    },
};

/** Cancels every `contextmenu` event before anything else sees it, so no system menu opens. */
export function suppressSystemContextMenu(target: Window = window): () => void {
    const cancel = (event: Event) => event.preventDefault();
    target.addEventListener("contextmenu", cancel, true);
    return () => target.removeEventListener("contextmenu", cancel, true);
}

export interface StartedPage {
    queryClient: QueryClient;
    /** Takes the page down again and removes what the start installed (for tests). */
    stop(): void;
}

export function bootstrap(container: HTMLElement): StartedPage {
    const stopErrorLogging = installScriptErrorLogging();
    toast.setDefaultErrorAction(OPEN_LOG_ACTION);
    const stopMenuSuppression = suppressSystemContextMenu();
    const queryClient = createAppQueryClient();
    const unwireFocus = wireWindowFocus();
    const root = createRoot(container);
    root.render(<PageTree queryClient={queryClient} />);
    return {
        queryClient,
        stop() {
            root.unmount();
            unwireFocus();
            queryClient.clear();
            stopMenuSuppression();
            toast.setDefaultErrorAction(null);
            stopErrorLogging();
        },
    };
}
