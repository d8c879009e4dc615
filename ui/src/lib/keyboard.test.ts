import { describe, expect, it } from "vitest";
import {
    CONFIG_EDITOR_ATTRIBUTE,
    isDeleteShortcut,
    isMenuKey,
    isSelectAllKey,
    isTypingTarget,
    type KeyPress,
} from "./keyboard";

function element(html: string): Element {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    document.body.append(holder);
    return holder.querySelector("[data-target]") ?? holder.firstElementChild!;
}

function press(overrides: Partial<KeyPress> = {}): KeyPress {
    return {
        key: "Delete",
        repeat: false,
        defaultPrevented: false,
        ctrlKey: false,
        metaKey: false,
        altKey: false,
        shiftKey: false,
        target: document.body,
        ...overrides,
    };
}

const quiet = { modalOpen: false, menuOpen: false };

describe("isDeleteShortcut", () => {
    it("fires for a plain Delete on the page", () => {
        expect(isDeleteShortcut(press(), quiet)).toBe(true);
        expect(isDeleteShortcut(press({ target: element("<div tabindex='0'>row</div>") }), quiet)).toBe(true);
    });

    it.each<[string, Partial<KeyPress>]>([
        ["Backspace", { key: "Backspace" }],
        ["a repeat", { repeat: true }],
        ["an already handled key", { defaultPrevented: true }],
        ["Ctrl", { ctrlKey: true }],
        ["Cmd", { metaKey: true }],
        ["Alt", { altKey: true }],
        ["Shift", { shiftKey: true }],
    ])("does not fire for %s", (_name, overrides) => {
        expect(isDeleteShortcut(press(overrides), quiet)).toBe(false);
    });

    it.each([
        ["an input", "<input>"],
        ["a checkbox", "<input type='checkbox'>"],
        ["a text area", "<textarea></textarea>"],
        ["a choice list", "<select><option>a</option></select>"],
        ["an editable element", "<div contenteditable='true'>text</div>"],
        ["the config editor", `<div ${CONFIG_EDITOR_ATTRIBUTE}><span data-target>line</span></div>`],
    ])("does not fire when typed into %s", (_name, html) => {
        expect(isDeleteShortcut(press({ target: element(html) }), quiet)).toBe(false);
    });

    it("does not fire while a modal dialog or a menu is open", () => {
        expect(isDeleteShortcut(press(), { modalOpen: true, menuOpen: false })).toBe(false);
        expect(isDeleteShortcut(press(), { modalOpen: false, menuOpen: true })).toBe(false);
    });
});

describe("other keys", () => {
    it.each([
        [{ key: "ContextMenu", shiftKey: false }, true],
        [{ key: "F10", shiftKey: true }, true],
        [{ key: "F10", shiftKey: false }, false],
        [{ key: "Enter", shiftKey: true }, false],
    ])("menu key %j: %s", (keys, expected) => {
        expect(isMenuKey(keys)).toBe(expected);
    });

    it.each([
        [{ key: "a", ctrlKey: true, metaKey: false, altKey: false }, true],
        [{ key: "A", ctrlKey: false, metaKey: true, altKey: false }, true],
        [{ key: "a", ctrlKey: true, metaKey: false, altKey: true }, false],
        [{ key: "a", ctrlKey: false, metaKey: false, altKey: false }, false],
    ])("select all %j: %s", (keys, expected) => {
        expect(isSelectAllKey(keys)).toBe(expected);
    });

    it("treats only fields and editable elements as typing targets", () => {
        expect(isTypingTarget(null)).toBe(false);
        expect(isTypingTarget(window)).toBe(false);
        expect(isTypingTarget(element("<button>Go</button>"))).toBe(false);
        expect(isTypingTarget(element("<input type='search'>"))).toBe(true);
    });
});
