// One toast. Its time runs only while the pointer is not over it, focus is not inside it and the
// window is visible; an update in place (a new version) starts the full time again. A thin bar
// along the bottom shrinks with the time left. It is announced by the stack's live region, not by
// itself: a live region that appears together with its text may not be read out.

import { useEffect, useRef, useState, type CSSProperties } from "react";
import { Countdown } from "../lib/countdown";
import { TOAST_ICONS, type ToastEntry, type ToastStore } from "../lib/toastStore";
import { Icon } from "./Icon";

export interface ToastItemProps {
    entry: ToastEntry;
    store: ToastStore;
}

function useWindowVisible(): boolean {
    const [visible, setVisible] = useState(() => document.visibilityState !== "hidden");
    useEffect(() => {
        const onChange = () => setVisible(document.visibilityState !== "hidden");
        document.addEventListener("visibilitychange", onChange);
        return () => document.removeEventListener("visibilitychange", onChange);
    }, []);
    return visible;
}

export function ToastItem({ entry, store }: ToastItemProps) {
    const [hovered, setHovered] = useState(false);
    const [focused, setFocused] = useState(false);
    const windowVisible = useWindowVisible();
    const countdown = useRef<Countdown | null>(null);
    const running = !hovered && !focused && windowVisible && !entry.leaving;

    // A fresh countdown for every version of the toast.
    useEffect(() => {
        countdown.current = entry.timeout === null ? null : new Countdown(entry.timeout);
    }, [entry.version, entry.timeout]);

    useEffect(() => {
        const clock = countdown.current;
        if (!clock || !running) {
            return;
        }
        clock.resume(performance.now());
        const timer = setTimeout(() => store.dismiss(entry.id), clock.remaining(performance.now()));
        return () => {
            clearTimeout(timer);
            clock.pause(performance.now());
        };
    }, [running, entry.version, entry.timeout, entry.id, store]);

    const className = `toast toast--${entry.kind}${entry.leaving ? " toast--leaving" : ""}`;
    const barStyle: CSSProperties | undefined =
        entry.timeout === null
            ? undefined
            : {
                  animationDuration: `${entry.timeout}ms`,
                  animationPlayState: running ? "running" : "paused",
              };

    return (
        <div
            className={className}
            onPointerEnter={() => setHovered(true)}
            onPointerLeave={() => setHovered(false)}
            onFocus={() => setFocused(true)}
            onBlur={(event) => {
                if (!event.currentTarget.contains(event.relatedTarget as Node | null)) {
                    setFocused(false);
                }
            }}
        >
            <span className="toast__icon">
                <Icon name={TOAST_ICONS[entry.kind]} />
            </span>
            <div className="toast__body">
                {entry.title ? <div className="toast__title">{entry.title}</div> : null}
                <div className="toast__message">{entry.message}</div>
                {entry.action ? (
                    <button
                        type="button"
                        className="button toast__action"
                        onClick={() => store.runAction(entry.id)}
                    >
                        {entry.action.icon ? <Icon name={entry.action.icon} size={16} /> : null}
                        {entry.action.label}
                    </button>
                ) : null}
            </div>
            <button
                type="button"
                className="toast__close"
                aria-label="Close notification"
                title="Close"
                onClick={() => store.dismiss(entry.id)}
            >
                <Icon name="close" size={16} />
            </button>
            {barStyle ? <span key={entry.version} className="toast__bar" style={barStyle} /> : null}
        </div>
    );
}
