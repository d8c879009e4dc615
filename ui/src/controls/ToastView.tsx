// The "Notifications" region at the bottom right of the window, newest last, and the one live
// region through which every toast is announced. The live region is always there, empty until a
// toast appears, so screen readers hear each new toast and each update in place; an error is
// announced assertively, the rest politely. It stands outside the frame (a modal dialog makes the
// frame inert, which would silence it). It draws the window's toast store; the shell mounts it
// once.

import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from "react";
import { createPortal } from "react-dom";
import { toast } from "../lib/toast";
import { measuredToastBottomOffset, TOAST_EDGE_GAP_PX } from "../lib/toastClearance";
import type { ToastEntry, ToastStore } from "../lib/toastStore";
import { ToastItem } from "./ToastItem";
import "./toasts.css";

export interface ToastViewProps {
    /** The store to draw; the window's own unless a test gives another. */
    store?: ToastStore;
}

interface Announcement {
    text: string;
    assertive: boolean;
}

function spoken(entry: ToastEntry): string {
    return entry.title ? `${entry.title}: ${entry.message}` : entry.message;
}

/** The newest toast or update in place that has not been announced yet. */
function useAnnouncement(entries: readonly ToastEntry[]): Announcement | null {
    const heard = useRef(new Map<number, number>());
    const [announcement, setAnnouncement] = useState<Announcement | null>(null);
    const count = useRef(0);
    useEffect(() => {
        let newest: ToastEntry | null = null;
        for (const entry of entries) {
            if (entry.leaving || heard.current.get(entry.serial) === entry.version) continue;
            heard.current.set(entry.serial, entry.version);
            newest = entry;
        }
        const shown = new Set(entries.map((entry) => entry.serial));
        for (const serial of heard.current.keys()) {
            if (!shown.has(serial)) heard.current.delete(serial);
        }
        if (newest) {
            // The same words again still change the region's text, so they are read again.
            count.current += 1;
            const text = spoken(newest) + (count.current % 2 === 0 ? "\u00a0" : "");
            setAnnouncement({ text, assertive: newest.kind === "error" });
        }
    }, [entries]);
    return announcement;
}

/**
 * The stack's bottom offset, above any pane footer it would cover. While toasts are shown it is
 * measured again, at most once a frame, whenever the window is resized or the page changes (a
 * pane with a footer opening under a toast already shown); with no toast there is nothing to
 * keep clear.
 */
function useBottomOffset(stack: RefObject<HTMLElement | null>, entries: readonly ToastEntry[]): number {
    const [offset, setOffset] = useState(TOAST_EDGE_GAP_PX);
    const showing = entries.length > 0;
    useLayoutEffect(() => {
        // Measuring forces a layout; with no toast (the window's first frame among others) there
        // is nothing to measure for.
        if (!showing) return;
        const measure = () => {
            if (stack.current) setOffset(measuredToastBottomOffset(stack.current));
        };
        measure();
        let frame = 0;
        const soon = () => {
            if (frame === 0) frame = requestAnimationFrame(() => ((frame = 0), measure()));
        };
        const changes = new MutationObserver(soon);
        changes.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["class", "style"] });
        window.addEventListener("resize", soon);
        return () => {
            changes.disconnect();
            window.removeEventListener("resize", soon);
            cancelAnimationFrame(frame);
        };
    }, [stack, entries, showing]);
    return offset;
}

export function ToastView({ store = toast }: ToastViewProps) {
    const entries = useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
    const announcement = useAnnouncement(entries);
    const stack = useRef<HTMLElement | null>(null);
    const bottom = useBottomOffset(stack, entries);
    return (
        <>
            <section ref={stack} className="toast-stack" aria-label="Notifications" style={{ bottom }}>
                {entries.map((entry) => (
                    <ToastItem key={entry.serial} entry={entry} store={store} />
                ))}
            </section>
            {/* Drawn ahead of time, when the page is built, there is no body to join yet. */}
            {typeof document === "undefined" ? null : createPortal(
                <div
                    className="toast-announcer"
                    data-stays-live=""
                    role="status"
                    aria-live={announcement?.assertive ? "assertive" : "polite"}
                    aria-atomic="true"
                >
                    {announcement?.text ?? ""}
                </div>,
                document.body,
            )}
        </>
    );
}
