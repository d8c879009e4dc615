import { describe, expect, it } from "vitest";
import { isTextField, snapshotTextField, textMenuAvailability } from "./textFields";

function field(html: string, value = "", selection?: [number, number]) {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    document.body.append(holder);
    const element = holder.firstElementChild as HTMLInputElement | HTMLTextAreaElement;
    element.value = value;
    if (selection) {
        element.setSelectionRange(selection[0], selection[1]);
    }
    return element;
}

describe("isTextField", () => {
    it.each([
        ["<input>", true],
        ["<input type='text'>", true],
        ["<input type='SEARCH'>", true],
        ["<input type='url'>", true],
        ["<input type='tel'>", true],
        ["<input type='password'>", true],
        ["<textarea></textarea>", true],
        ["<input type='number'>", false],
        ["<input type='checkbox'>", false],
        ["<input type='email'>", false],
        ["<div contenteditable='true'></div>", false],
    ])("%s: %s", (html, expected) => {
        expect(isTextField(field(html))).toBe(expected);
    });
});

describe("text editing menu availability", () => {
    it.each([
        ["selected text", "<input>", "hello", [0, 5], { cut: true, copy: true, paste: true, selectAll: true }],
        ["no selection", "<input>", "hello", [2, 2], { cut: false, copy: false, paste: true, selectAll: true }],
        ["empty field", "<textarea></textarea>", "", undefined, { cut: false, copy: false, paste: true, selectAll: false }],
        ["read-only with selection", "<input readonly>", "hello", [0, 3], { cut: false, copy: true, paste: false, selectAll: true }],
        ["password with selection", "<input type='password'>", "secret", [0, 6], { cut: false, copy: false, paste: true, selectAll: true }],
    ] as const)("%s", (_name, html, value, selection, expected) => {
        const element = field(html, value, selection as [number, number] | undefined);
        expect(textMenuAvailability(snapshotTextField(element))).toEqual(expected);
    });

    it("never takes the text of a password field", () => {
        const element = field("<input type='password'>", "secret", [0, 6]);
        expect(snapshotTextField(element).selectedText).toBe("");
        const plain = field("<input>", "public", [1, 4]);
        expect(snapshotTextField(plain).selectedText).toBe("ubl");
    });
});
