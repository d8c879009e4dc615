// Starts the page, in this order: the window's script-error logging; the toasts' default error
// action ("Open log"); the suppression of the system context menu (the window's own menus still
// open); the query client, with the window's focus wired to it; then the React tree — the query
// client's provider, the crash screen around the context-menu provider around the frame.

import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { createRoot } from "react-dom/client";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import type { ToastAction } from "../lib/toastStore";
import { AppShell } from "./AppShell";
import { commandBindings, unwrapResult } from "./commands";
import { CrashScreen } from "./CrashScreen";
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
    root.render(
        <QueryClientProvider client={queryClient}>
            <CrashScreen>
                <ActionMenuProvider>
                    <AppShell />
                </ActionMenuProvider>
            </CrashScreen>
        </QueryClientProvider>,
    );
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
