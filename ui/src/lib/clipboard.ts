// The system clipboard (text only), through the web view's asynchronous clipboard.

export function copyToClipboard(text: string): Promise<void> {
    if (!navigator.clipboard) {
        return Promise.reject(new Error("The clipboard is not available."));
    }
    return navigator.clipboard.writeText(text);
}

export function readClipboardText(): Promise<string> {
    if (!navigator.clipboard) {
        return Promise.reject(new Error("The clipboard is not available."));
    }
    return navigator.clipboard.readText();
}
