// The "Notifications" region at the bottom right of the window, newest last. It draws the window's
// toast store; the shell mounts it once.

import { useSyncExternalStore } from "react";
import { toast } from "../lib/toast";
import type { ToastStore } from "../lib/toastStore";
import { ToastItem } from "./ToastItem";
import "./toasts.css";

export interface ToastViewProps {
    /** The store to draw; the window's own unless a test gives another. */
    store?: ToastStore;
}

export function ToastView({ store = toast }: ToastViewProps) {
    const entries = useSyncExternalStore(store.subscribe, store.getSnapshot);
    return (
        <section className="toast-stack" aria-label="Notifications">
            {entries.map((entry) => (
                <ToastItem key={entry.serial} entry={entry} store={store} />
            ))}
        </section>
    );
}
