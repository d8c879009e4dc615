// The window's one query client, and the window focus that the query library watches.
//
// Defaults for every query: no retry after a failure, no refetch when the window regains focus,
// and results that never become stale unless the query sets its own staleness, so a result is
// fetched once and then only when an effect invalidates or replaces it. Queries that do want a
// fetch on focus (the play-session check) say so themselves.

import { focusManager, QueryClient } from "@tanstack/react-query";

export function createAppQueryClient(): QueryClient {
    return new QueryClient({
        defaultOptions: {
            queries: {
                retry: false,
                refetchOnWindowFocus: false,
                staleTime: Infinity,
            },
        },
    });
}

/**
 * Tells the query library when the window gains and loses focus. A desktop window stays visible
 * when another window is in front, so visibility alone never reports a return to the window;
 * focus and blur of the window do. Returns the undo.
 */
export function wireWindowFocus(target: Window = window): () => void {
    focusManager.setEventListener((setFocused) => {
        const onFocus = () => setFocused(true);
        const onBlur = () => setFocused(false);
        const onVisibility = () => setFocused(document.visibilityState !== "hidden");
        target.addEventListener("focus", onFocus);
        target.addEventListener("blur", onBlur);
        target.document.addEventListener("visibilitychange", onVisibility);
        return () => {
            target.removeEventListener("focus", onFocus);
            target.removeEventListener("blur", onBlur);
            target.document.removeEventListener("visibilitychange", onVisibility);
        };
    });
    return () => {
        // Back to the library's own listener (visibility only).
        focusManager.setEventListener((setFocused) => {
            const onVisibility = () => setFocused();
            target.document.addEventListener("visibilitychange", onVisibility);
            return () => target.document.removeEventListener("visibilitychange", onVisibility);
        });
        focusManager.setFocused(undefined);
    };
}
