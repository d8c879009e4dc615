// The message of a failure as the user sees it: an Error's message, a command's `{ message }`, a
// plain text, or nothing when the failure carries no message.

export function errorMessage(failure: unknown): string {
    if (typeof failure === "string") {
        return failure;
    }
    if (typeof failure === "object" && failure !== null && "message" in failure) {
        const message = (failure as { message: unknown }).message;
        if (typeof message === "string") {
            return message;
        }
    }
    return "";
}
