// "Open today's log" and "Open log folder", as the help dialog and the Settings page offer them.
// A failure is an error toast.

import { commandBindings, unwrapResult } from "../app/commands";
import type { KnownFolder } from "../bindings";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";

export function openKnownFolder(folder: KnownFolder): void {
    unwrapResult(commandBindings.openKnownFolder(folder)).catch((failure: unknown) =>
        toast.error(errorMessage(failure)),
    );
}

export function LogButtons({ className, small = false }: { className?: string; small?: boolean }) {
    const look = small ? "button button--small" : "button";
    return (
        <div className={className}>
            <button type="button" className={look} onClick={() => openKnownFolder("appLogFile")}>
                Open today's log
            </button>
            <button type="button" className={look} onClick={() => openKnownFolder("appLogs")}>
                Open log folder
            </button>
        </div>
    );
}
