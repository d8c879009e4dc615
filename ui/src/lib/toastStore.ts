// The window's list of toast notifications, as one external store that the view subscribes to.
//
// Showing a toast that matches a visible one (same id, or without an id the same kind and message)
// updates it in place, so a failure reported twice is one toast whose timer starts over. At most
// five toasts are visible; a sixth pushes out the oldest one that would time out anyway (or the
// oldest of all when every one is sticky). A dismissed toast stays in the list, marked leaving, for
// the 180 ms of its leave animation. Page thread only.

import type { IconName } from "./iconNames";

export type ToastKind = "info" | "success" | "warning" | "error";

export interface ToastAction {
    label: string;
    icon?: IconName;
    onClick: () => void;
}

export interface ToastOptions {
    id?: string;
    title?: string;
    /** Milliseconds until the toast dismisses itself; null makes it sticky. */
    duration?: number | null;
    action?: ToastAction;
    onDismiss?: () => void;
}

export interface ToastEntry {
    id: string;
    kind: ToastKind;
    message: string;
    title?: string;
    action?: ToastAction;
    onDismiss?: () => void;
    /** Milliseconds, or null for a sticky toast. */
    timeout: number | null;
    /** 0 when created, plus one on every update in place. */
    version: number;
    leaving: boolean;
    /** Unique for the life of the window, also when an id is shown again while leaving. */
    serial: number;
}

export const TOAST_DURATIONS: Readonly<Record<ToastKind, number>> = {
    info: 5000,
    success: 4000,
    warning: 8000,
    error: 10000,
};

export const TOAST_ICONS: Readonly<Record<ToastKind, IconName>> = {
    info: "info",
    success: "check",
    warning: "warning",
    error: "alert",
};

export const MAX_VISIBLE_TOASTS = 5;
export const TOAST_LEAVE_MS = 180;

export interface ToastStore {
    show(kind: ToastKind, message: string, options?: ToastOptions): string;
    info(message: string, options?: ToastOptions): string;
    success(message: string, options?: ToastOptions): string;
    warning(message: string, options?: ToastOptions): string;
    error(message: string, options?: ToastOptions): string;
    dismiss(id: string): void;
    /** Runs the toast's action, then dismisses it unless the action showed a toast under its id. */
    runAction(id: string): void;
    /** The action every error toast without its own action gets; null removes it. */
    setDefaultErrorAction(action: ToastAction | null): void;
    getSnapshot(): readonly ToastEntry[];
    subscribe(listener: () => void): () => void;
}

export function createToastStore(): ToastStore {
    let entries: readonly ToastEntry[] = [];
    let idCounter = 0;
    let serialCounter = 0;
    let defaultErrorAction: ToastAction | null = null;
    const listeners = new Set<() => void>();

    const publish = (next: readonly ToastEntry[]) => {
        entries = next;
        for (const listener of listeners) {
            listener();
        }
    };

    const timeoutFor = (kind: ToastKind, options: ToastOptions): number | null => {
        if (options.duration !== undefined) {
            return options.duration;
        }
        return options.action ? null : TOAST_DURATIONS[kind];
    };

    const dismiss = (id: string) => {
        const entry = entries.find((candidate) => candidate.id === id && !candidate.leaving);
        if (!entry) {
            return;
        }
        publish(entries.map((candidate) => (candidate === entry ? { ...entry, leaving: true } : candidate)));
        entry.onDismiss?.();
        setTimeout(() => {
            publish(entries.filter((candidate) => candidate.serial !== entry.serial));
        }, TOAST_LEAVE_MS);
    };

    const enforceLimit = () => {
        const visible = entries.filter((entry) => !entry.leaving);
        if (visible.length <= MAX_VISIBLE_TOASTS) {
            return;
        }
        const victim = visible.find((entry) => entry.timeout !== null) ?? visible[0]!;
        dismiss(victim.id);
    };

    const show = (kind: ToastKind, message: string, options: ToastOptions = {}): string => {
        const timeout = timeoutFor(kind, options);
        const action =
            options.action ?? (kind === "error" && defaultErrorAction ? defaultErrorAction : undefined);
        const match = entries.find(
            (entry) =>
                !entry.leaving &&
                (options.id !== undefined
                    ? entry.id === options.id
                    : entry.kind === kind && entry.message === message),
        );
        const fields = {
            kind,
            message,
            title: options.title,
            action,
            onDismiss: options.onDismiss,
            timeout,
            leaving: false,
        };
        let id: string;
        if (match) {
            id = match.id;
            const updated: ToastEntry = {
                ...fields,
                id,
                version: match.version + 1,
                serial: match.serial,
            };
            publish(entries.map((entry) => (entry === match ? updated : entry)));
        } else {
            if (options.id !== undefined) {
                id = options.id;
            } else {
                idCounter += 1;
                id = `toast-${idCounter}`;
            }
            serialCounter += 1;
            publish([...entries, { ...fields, id, version: 0, serial: serialCounter }]);
        }
        enforceLimit();
        return id;
    };

    const runAction = (id: string) => {
        const entry = entries.find((candidate) => candidate.id === id && !candidate.leaving);
        if (!entry?.action) {
            return;
        }
        entry.action.onClick();
        const after = entries.find((candidate) => candidate.id === id && !candidate.leaving);
        if (after && after.version === entry.version) {
            dismiss(id);
        }
    };

    return {
        show,
        info: (message, options) => show("info", message, options),
        success: (message, options) => show("success", message, options),
        warning: (message, options) => show("warning", message, options),
        error: (message, options) => show("error", message, options),
        dismiss,
        runAction,
        setDefaultErrorAction: (action) => {
            defaultErrorAction = action;
        },
        getSnapshot: () => entries,
        subscribe: (listener) => {
            listeners.add(listener);
            return () => listeners.delete(listener);
        },
    };
}
