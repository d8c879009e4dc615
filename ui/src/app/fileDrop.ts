// Files dropped on the window become a modlist import: the first dropped path that is a JSON or
// PDF file (letter case of the extension ignored) is taken; anything else is left alone.

import { desktopShell, type DragDropEvent } from "../shell/desktopShell";
import { errorDetails, logToBackEnd, withDetails } from "./uiLog";

const MODLIST_EXTENSIONS = ["json", "pdf"];

function extensionOf(path: string): string {
    const name = path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
    const dot = name.lastIndexOf(".");
    return dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
}

/** The modlist file among the dropped paths, or null when there is none. */
export function droppedModlistPath(paths: readonly string[]): string | null {
    return paths.find((path) => MODLIST_EXTENSIONS.includes(extensionOf(path))) ?? null;
}

/**
 * Listens to the web view's drag-and-drop events until the returned function is called; on a
 * drop with a modlist file, calls `onModlistDropped` with its path. Enter, over and leave are
 * ignored. If the listening is undone before the subscription stands, it ends as soon as it does.
 */
export function listenForModlistDrops(onModlistDropped: (path: string) => void): () => void {
    let stopped = false;
    let unlisten: (() => void) | null = null;
    const onEvent = (event: DragDropEvent) => {
        if (stopped || event.kind !== "drop") {
            return;
        }
        const path = droppedModlistPath(event.paths);
        if (path !== null) {
            onModlistDropped(path);
        }
    };
    // Through a promise, so that a window without the shell fails like a refused subscription.
    Promise.resolve()
        .then(() => desktopShell().onDragDrop(onEvent))
        .then(
            (stop) => {
                if (stopped) {
                    stop();
                } else {
                    unlisten = stop;
                }
            },
            (failure: unknown) => {
                // The window works on without drops; files can still be imported by hand.
                logToBackEnd("warn", withDetails("Dropped files can't be received", errorDetails(failure)));
            },
        );
    return () => {
        stopped = true;
        unlisten?.();
        unlisten = null;
    };
}
