// Every uncaught script error of the window is logged at level "error" with where it happened,
// and every unhandled promise rejection at level "warn", each with the failure's details.

import { errorDetails, logToBackEnd, withDetails } from "./uiLog";

export function scriptErrorMessage(event: ErrorEvent): string {
    const place = `Script error at ${event.filename}:${event.lineno}:${event.colno}`;
    const details = event.error !== undefined && event.error !== null
        ? errorDetails(event.error)
        : event.message;
    return withDetails(place, details);
}

export function rejectionMessage(event: PromiseRejectionEvent): string {
    return withDetails("Unhandled promise rejection", errorDetails(event.reason));
}

/** Installs the two listeners on the window; returns their removal. */
export function installScriptErrorLogging(target: Window = window): () => void {
    const onError = (event: ErrorEvent) => logToBackEnd("error", scriptErrorMessage(event));
    const onRejection = (event: PromiseRejectionEvent) =>
        logToBackEnd("warn", rejectionMessage(event));
    target.addEventListener("error", onError);
    target.addEventListener("unhandledrejection", onRejection);
    return () => {
        target.removeEventListener("error", onError);
        target.removeEventListener("unhandledrejection", onRejection);
    };
}
