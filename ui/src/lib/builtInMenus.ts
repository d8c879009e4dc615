// The menus the window offers by itself where no page has its own: "Text editing" inside text
// fields and "Selected text" over selected page text. Each is built when the menu opens, from what
// the field or the selection held at that moment.

import { copyToClipboard, readClipboardText } from "./clipboard";
import type { MenuItem } from "./menuModel";
import {
    replaceFieldText,
    snapshotTextField,
    textMenuAvailability,
    type TextField,
} from "./textFields";

export interface BuiltInMenu {
    label: string;
    groups: MenuItem[][];
}

export function textEditingMenu(field: TextField): BuiltInMenu {
    const snapshot = snapshotTextField(field);
    const available = textMenuAvailability(snapshot);
    const { selectionStart, selectionEnd, selectedText } = snapshot;
    return {
        label: "Text editing",
        groups: [
            [
                {
                    label: "Cut",
                    disabled: !available.cut,
                    run: async () => {
                        await copyToClipboard(selectedText);
                        replaceFieldText(field, "", selectionStart, selectionEnd);
                    },
                },
                {
                    label: "Copy",
                    disabled: !available.copy,
                    run: () => copyToClipboard(selectedText),
                },
                {
                    label: "Paste",
                    disabled: !available.paste,
                    run: async () => {
                        const text = await readClipboardText();
                        // The player may have moved on while the clipboard was read.
                        if (document.activeElement === field) {
                            replaceFieldText(field, text, selectionStart, selectionEnd);
                        }
                    },
                },
            ],
            [
                {
                    label: "Select all",
                    disabled: !available.selectAll,
                    run: () => {
                        field.focus();
                        field.select();
                    },
                },
            ],
        ],
    };
}

export function selectedTextMenu(text: string): BuiltInMenu {
    return {
        label: "Selected text",
        groups: [[{ label: "Copy", run: () => copyToClipboard(text) }]],
    };
}
