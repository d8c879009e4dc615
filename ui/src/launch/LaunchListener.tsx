// Listens to the launch and backup events for the life of the window. The frame mounts it
// outside the pages, so it is never suspended with a hidden page.

import { useEffect } from "react";
import { eventBindings } from "../bindings";
import { listenFor } from "../lib/listenFor";
import { handleBackupProgress, handleLaunchProgress } from "./launchListener";

export function LaunchListener() {
    useEffect(() => {
        const stopLaunch = listenFor(eventBindings.launchProgress, handleLaunchProgress);
        const stopBackup = listenFor(eventBindings.backupProgress, handleBackupProgress);
        return () => {
            stopLaunch();
            stopBackup();
        };
    }, []);
    return null;
}
