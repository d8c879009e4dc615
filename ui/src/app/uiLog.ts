// Writes the page's own problems into the manager's log. Logging never raises: a failing
// `log_from_ui` call, or a window without the desktop shell, loses only that line.

import { commandBindings, type UiLogLevel } from "./commands";

/** The details of a failure as logged: for an error its stack (with the message), else its text. */
export function errorDetails(value: unknown): string {
    if (value instanceof Error) {
        const stack = value.stack ?? "";
        if (stack === "") {
            return value.message;
        }
        return stack.includes(value.message) ? stack : `${value.message}\n${stack}`;
    }
    if (typeof value === "string") {
        return value;
    }
    try {
        const json = JSON.stringify(value);
        if (typeof json === "string") {
            return json;
        }
    } catch {
        // A cycle or a value JSON can't hold: its plain string form below.
    }
    try {
        return String(value);
    } catch {
        return "";
    }
}

/** `text`, followed by ": " and the details when there are any. */
export function withDetails(text: string, details: string): string {
    return details === "" ? text : `${text}: ${details}`;
}

export function logToBackEnd(level: UiLogLevel, message: string): void {
    try {
        commandBindings.logFromUi(level, message).catch(() => {});
    } catch {
        // No shell: nowhere to write to.
    }
}
