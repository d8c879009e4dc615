// Which elements are text fields for the "Text editing" menu, and what that menu may do in them.

const TEXT_INPUT_TYPES = new Set(["", "text", "search", "url", "tel", "password"]);

export type TextField = HTMLInputElement | HTMLTextAreaElement;

/** A text area, or an input of type text, search, url, tel or password, or without a type. */
export function isTextField(element: Element | null): element is TextField {
    if (element instanceof HTMLTextAreaElement) {
        return true;
    }
    if (element instanceof HTMLInputElement) {
        return TEXT_INPUT_TYPES.has((element.getAttribute("type") ?? "").toLowerCase());
    }
    return false;
}

/** What the field looked like when its menu was opened. */
export interface TextFieldSnapshot {
    readOnly: boolean;
    empty: boolean;
    selectionStart: number;
    selectionEnd: number;
    /** The selected text; always empty in a password field, whose text is never copied. */
    selectedText: string;
}

export function snapshotTextField(field: TextField): TextFieldSnapshot {
    const start = field.selectionStart ?? 0;
    const end = field.selectionEnd ?? start;
    const isPassword = field instanceof HTMLInputElement && field.type === "password";
    return {
        readOnly: field.readOnly,
        empty: field.value === "",
        selectionStart: start,
        selectionEnd: end,
        selectedText: isPassword ? "" : field.value.slice(start, end),
    };
}

export interface TextMenuAvailability {
    cut: boolean;
    copy: boolean;
    paste: boolean;
    selectAll: boolean;
}

export function textMenuAvailability(field: TextFieldSnapshot): TextMenuAvailability {
    const hasSelection = field.selectedText !== "";
    return {
        cut: !field.readOnly && hasSelection,
        copy: hasSelection,
        paste: !field.readOnly,
        selectAll: !field.empty,
    };
}

/**
 * Replaces a range of the field's text and tells the page through an input event, as typing would
 * (controlled fields see the change).
 */
export function replaceFieldText(field: TextField, text: string, start: number, end: number): void {
    field.setRangeText(text, start, end, "end");
    field.dispatchEvent(new Event("input", { bubbles: true }));
}
