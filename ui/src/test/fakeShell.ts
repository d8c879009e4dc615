// A stand-in for the desktop shell object: commands answer from a table (a value, a rejection
// with `{ message }` through `commandError`, or a promise the test settles itself), every call is
// recorded, and drag-and-drop and back-end events can be sent at will. Installed as
// `window.__TOVRIN_SHELL__` and removed again after each test.

import { afterEach } from "vitest";
import type { DragDropEvent, ShellEvent, TovrinShell, Unlisten } from "../shell/desktopShell";

export type CommandAnswer = (args: Record<string, unknown>) => unknown;

export interface Invocation {
    command: string;
    args: Record<string, unknown>;
}

/** An answer that makes the command fail with this message. */
export function commandError(message: string): CommandAnswer {
    return () => Promise.reject({ message });
}

/** A promise the test settles by hand, for commands that are still running. */
export interface Pending<T> {
    promise: Promise<T>;
    resolve(value: T): void;
    reject(reason: unknown): void;
}

export function pending<T>(): Pending<T> {
    let resolve!: (value: T) => void;
    let reject!: (reason: unknown) => void;
    const promise = new Promise<T>((yes, no) => {
        resolve = yes;
        reject = no;
    });
    return { promise, resolve, reject };
}

export interface FakeShell extends TovrinShell {
    invocations: Invocation[];
    answers: Map<string, CommandAnswer>;
    /** The invocations of one command, in order. */
    calls(command: string): Invocation[];
    drop(event: DragDropEvent): void;
    dragDropListeners(): number;
    /** Lets the next `onDragDrop` subscription stand only once the returned function is called. */
    holdDragDropSubscription(): () => void;
    sendEvent<T>(name: string, payload: T): void;
}

export function installFakeShell(answers: Record<string, CommandAnswer> = {}): FakeShell {
    const table = new Map(Object.entries(answers));
    const invocations: Invocation[] = [];
    const dropHandlers = new Set<(event: DragDropEvent) => void>();
    const eventHandlers = new Map<string, Set<(event: ShellEvent<unknown>) => void>>();
    let heldSubscription: Pending<void> | null = null;

    const shell: FakeShell = {
        invocations,
        answers: table,
        async invoke(command, args) {
            invocations.push({ command, args });
            const answer = table.get(command);
            return answer ? await answer(args) : null;
        },
        async listen<T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<Unlisten> {
            const handlers = eventHandlers.get(event) ?? new Set();
            eventHandlers.set(event, handlers);
            const entry = handler as (event: ShellEvent<unknown>) => void;
            handlers.add(entry);
            return () => handlers.delete(entry);
        },
        async emit() {},
        dialogs: {
            ask: async () => false,
            message: async () => {},
            open: async () => null,
            save: async () => null,
        },
        async onDragDrop(handler) {
            if (heldSubscription) {
                const hold = heldSubscription;
                heldSubscription = null;
                await hold.promise;
            }
            dropHandlers.add(handler);
            return () => dropHandlers.delete(handler);
        },
        calls: (command) => invocations.filter((call) => call.command === command),
        drop(event) {
            for (const handler of [...dropHandlers]) handler(event);
        },
        dragDropListeners: () => dropHandlers.size,
        holdDragDropSubscription() {
            const hold = pending<void>();
            heldSubscription = hold;
            return () => hold.resolve();
        },
        sendEvent(name, payload) {
            for (const handler of [...(eventHandlers.get(name) ?? [])]) {
                handler({ event: name, payload });
            }
        },
    };
    window.__TOVRIN_SHELL__ = shell;
    return shell;
}

afterEach(() => {
    delete window.__TOVRIN_SHELL__;
});
