// The native dialogs as the pages use them: a yes/no question, a message, and the file dialogs.
// Each call goes to the desktop shell; nothing here keeps state.

import {
    desktopShell,
    type DialogKind,
    type OpenFileDialogOptions,
    type SaveFileDialogOptions,
} from "./desktopShell";

export interface QuestionOptions {
    title?: string;
    kind?: DialogKind;
    okLabel?: string;
    cancelLabel?: string;
}

/**
 * Asks a question with two buttons ("Yes" and "No" unless labels are given). True only when the
 * confirming button was chosen; closing the dialog any other way answers false.
 */
export async function askQuestion(message: string, options: QuestionOptions = {}): Promise<boolean> {
    const answer = await desktopShell().dialogs.ask(message, {
        ...options,
        okLabel: options.okLabel ?? "Yes",
        cancelLabel: options.cancelLabel ?? "No",
    });
    return answer === true;
}

export interface MessageOptions {
    title: string;
    kind?: DialogKind;
    okLabel?: string;
}

export function showMessage(message: string, options: MessageOptions): Promise<void> {
    return desktopShell().dialogs.message(message, options);
}

/** The chosen path, or null when the player cancelled. */
export async function chooseFileToOpen(options: OpenFileDialogOptions): Promise<string | null> {
    const path = await desktopShell().dialogs.open(options);
    return typeof path === "string" && path !== "" ? path : null;
}

/** The chosen path, or null when the player cancelled. */
export async function chooseFileToSave(options: SaveFileDialogOptions): Promise<string | null> {
    const path = await desktopShell().dialogs.save(options);
    return typeof path === "string" && path !== "" ? path : null;
}
