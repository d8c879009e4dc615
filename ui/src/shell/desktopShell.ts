// The one object through which the page reaches the desktop shell. The shell injects it as a user
// script before the page runs (`window.__TOVRIN_SHELL__`); a test shim may provide the same object
// over another transport. The page never talks to a transport itself.
//
// Contract: every method is asynchronous and answers on the page's single thread. `invoke` resolves
// with the command's JSON value, or rejects with the plain `{ message }` object of a failed command;
// a failure of the channel itself rejects with an `Error`. Nothing here retries or caches.

/** An event as the shell delivers it; the typed value is `payload`. */
export interface ShellEvent<T> {
    event: string;
    payload: T;
}

/** Undoes one subscription. Calling it twice is harmless. */
export type Unlisten = () => void;

/** Rejection value of a command that failed on the back end. */
export interface ShellCommandError {
    message: string;
}

export type DialogKind = "info" | "warning" | "error";

export interface QuestionDialogOptions {
    title?: string;
    kind?: DialogKind;
    /** Label of the confirming button. */
    okLabel?: string;
    /** Label of the refusing button. */
    cancelLabel?: string;
}

export interface MessageDialogOptions {
    title?: string;
    kind?: DialogKind;
    okLabel?: string;
}

export interface FileDialogFilter {
    name: string;
    /** Extensions without the dot, such as "json". */
    extensions: string[];
}

export interface OpenFileDialogOptions {
    title?: string;
    defaultPath?: string;
    filters?: FileDialogFilter[];
    /** Pick a folder instead of a file. */
    directory?: boolean;
}

export interface SaveFileDialogOptions {
    title?: string;
    defaultPath?: string;
    filters?: FileDialogFilter[];
}

/** The desktop's native dialogs. Each one is modal to the window. */
export interface ShellDialogs {
    /** Resolves true only when the confirming button was chosen. */
    ask(message: string, options: QuestionDialogOptions): Promise<boolean>;
    message(message: string, options: MessageDialogOptions): Promise<void>;
    /** Resolves with the chosen path, or null when the player cancelled. */
    open(options: OpenFileDialogOptions): Promise<string | null>;
    /** Resolves with the chosen path, or null when the player cancelled. */
    save(options: SaveFileDialogOptions): Promise<string | null>;
}

export type DragDropKind = "enter" | "over" | "drop" | "leave";

/** A drag-and-drop event of the web view, with the local paths of the dragged files. */
export interface DragDropEvent {
    kind: DragDropKind;
    /** Paths of the dragged files; empty for "leave". */
    paths: string[];
    /** Pointer position in page pixels, when the shell knows it. */
    position: { x: number; y: number } | null;
}

export interface TovrinShell {
    /** Calls a back-end command by its snake_case name with one argument object. */
    invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
    /** Subscribes to every event of that name; resolves once the subscription stands. */
    listen<T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<Unlisten>;
    /** Sends an event to the back end's channel (the page itself never needs it). */
    emit<T>(event: string, payload: T): Promise<void>;
    dialogs: ShellDialogs;
    /** Subscribes to the web view's file drag-and-drop events. */
    onDragDrop(handler: (event: DragDropEvent) => void): Promise<Unlisten>;
}

declare global {
    interface Window {
        __TOVRIN_SHELL__?: TovrinShell;
    }
}

/** The injected shell. Throws when the page runs outside a shell (nothing can work then). */
export function desktopShell(): TovrinShell {
    const shell = window.__TOVRIN_SHELL__;
    if (!shell) {
        throw new Error("The desktop shell is not available.");
    }
    return shell;
}
