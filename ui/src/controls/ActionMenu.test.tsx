import { afterEach, describe, expect, it, vi } from "vitest";
import { toast } from "../lib/toast";
import type { MenuItem } from "../lib/menuModel";
import { fire, render, settle } from "../test/render";
import { ActionMenuProvider, useActionMenu } from "./ActionMenu";

afterEach(() => {
    vi.unstubAllGlobals();
});

function rightClick(target: Element, x = 20, y = 30) {
    fire(target, new MouseEvent("contextmenu", { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 2 }));
}

function openMenu() {
    return document.querySelector<HTMLElement>("[role='menu']");
}

function menuItems() {
    return [...document.querySelectorAll<HTMLButtonElement>("[role='menu'] button")].map((button) => ({
        label: button.textContent,
        disabled: button.disabled,
        checked: button.getAttribute("aria-checked"),
    }));
}

function PageWithMenu({ groups, label = "Mod actions" }: { groups: (MenuItem | null)[][]; label?: string }) {
    const menu = useActionMenu();
    return (
        <div>
            <button type="button" data-testid="row" onContextMenu={(event) => menu.open(event, label, groups)}>
                row
            </button>
            <button type="button" data-testid="elsewhere">
                elsewhere
            </button>
        </div>
    );
}

const itemFor = (label: string, extra: Partial<MenuItem> = {}): MenuItem => ({ label, run: () => undefined, ...extra });

describe("the built-in menus", () => {
    it("offers Cut and Copy disabled in a password field with text selected", () => {
        render(
            <ActionMenuProvider>
                <input type="password" data-testid="secret" />
            </ActionMenuProvider>,
        );
        const field = document.querySelector<HTMLInputElement>("[data-testid='secret']")!;
        field.value = "hunter2";
        field.setSelectionRange(0, 7);
        rightClick(field);

        expect(openMenu()?.getAttribute("aria-label")).toBe("Text editing");
        expect(menuItems()).toEqual([
            { label: "Cut", disabled: true, checked: null },
            { label: "Copy", disabled: true, checked: null },
            { label: "Paste", disabled: false, checked: null },
            { label: "Select all", disabled: false, checked: null },
        ]);
        expect(document.querySelectorAll("[role='menu'] [role='separator']")).toHaveLength(1);
    });

    it("cuts the selection of a text field into the clipboard", async () => {
        const writeText = vi.fn().mockResolvedValue(undefined);
        vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText, readText: vi.fn() } });
        render(
            <ActionMenuProvider>
                <input data-testid="name" />
            </ActionMenuProvider>,
        );
        const field = document.querySelector<HTMLInputElement>("[data-testid='name']")!;
        field.value = "Primitive Survival";
        field.focus();
        field.setSelectionRange(0, 10);
        const onInput = vi.fn();
        field.addEventListener("input", onInput);
        rightClick(field);

        fire(document.querySelector("[role='menu'] button")!, new MouseEvent("click", { bubbles: true }));
        await settle();

        expect(openMenu()).toBeNull();
        expect(writeText).toHaveBeenCalledWith("Primitive ");
        expect(field.value).toBe("Survival");
        expect(onInput).toHaveBeenCalled();
    });

    it("offers Copy for text selected in the page, and nothing without a selection", () => {
        render(
            <ActionMenuProvider>
                <p data-testid="text">Some mod description</p>
            </ActionMenuProvider>,
        );
        const paragraph = document.querySelector("[data-testid='text']")!;
        rightClick(paragraph);
        expect(openMenu()).toBeNull();

        const range = document.createRange();
        range.selectNodeContents(paragraph);
        window.getSelection()!.removeAllRanges();
        window.getSelection()!.addRange(range);
        rightClick(paragraph);
        expect(openMenu()?.getAttribute("aria-label")).toBe("Selected text");
        expect(menuItems().map((item) => item.label)).toEqual(["Copy"]);
        window.getSelection()!.removeAllRanges();
    });
});

describe("a page's own menu", () => {
    it("draws the page's groups, not a built-in menu, and skips absent items and empty groups", () => {
        render(
            <ActionMenuProvider>
                <PageWithMenu groups={[[itemFor("Open"), null], [], [itemFor("Delete", { danger: true })]]} />
            </ActionMenuProvider>,
        );
        rightClick(document.querySelector("[data-testid='row']")!);
        expect(openMenu()?.getAttribute("aria-label")).toBe("Mod actions");
        expect(menuItems().map((item) => item.label)).toEqual(["Open", "Delete"]);
        expect(document.querySelectorAll("[role='menu'] [role='separator']")).toHaveLength(1);
        expect(document.activeElement?.textContent).toBe("Open");
    });

    it("gives focus back to the trigger before the item runs", async () => {
        let focusedWhileRunning: Element | null = null;
        render(
            <ActionMenuProvider>
                <PageWithMenu groups={[[itemFor("Open", { run: () => void (focusedWhileRunning = document.activeElement) })]]} />
            </ActionMenuProvider>,
        );
        const row = document.querySelector("[data-testid='row']")!;
        rightClick(row);
        fire(document.querySelector("[role='menu'] button")!, new MouseEvent("click", { bubbles: true }));
        await settle();
        expect(openMenu()).toBeNull();
        expect(focusedWhileRunning).toBe(row);
    });

    it.each([
        ["a failure without a message", () => Promise.reject(new Error("")), "Could not complete this action."],
        ["a failure with a message", () => Promise.reject({ message: "The mod folder is read-only." }), "The mod folder is read-only."],
    ])("shows %s as an error toast", async (_name, run, message) => {
        render(
            <ActionMenuProvider>
                <PageWithMenu groups={[[itemFor("Delete", { run })]]} />
            </ActionMenuProvider>,
        );
        rightClick(document.querySelector("[data-testid='row']")!);
        fire(document.querySelector("[role='menu'] button")!, new MouseEvent("click", { bubbles: true }));
        await settle();
        const shown = toast.getSnapshot().filter((entry) => !entry.leaving);
        expect(shown.at(-1)).toMatchObject({ kind: "error", message });
    });

    it("keeps a keepOpen check item's menu open and flips its mark", () => {
        const run = vi.fn();
        render(
            <ActionMenuProvider>
                <PageWithMenu groups={[[itemFor("Version", { checked: true, keepOpen: true, run })]]} />
            </ActionMenuProvider>,
        );
        rightClick(document.querySelector("[data-testid='row']")!);
        const check = document.querySelector("[role='menuitemcheckbox']")!;
        fire(check, new MouseEvent("click", { bubbles: true }));
        fire(check, new MouseEvent("click", { bubbles: true }));
        fire(check, new MouseEvent("click", { bubbles: true }));
        expect(openMenu()).not.toBeNull();
        expect(menuItems()[0]!.checked).toBe("false");
        expect(run).toHaveBeenCalledTimes(3);
    });

    it("closes on Escape giving focus back, and on a press outside without moving focus", () => {
        render(
            <ActionMenuProvider>
                <PageWithMenu groups={[[itemFor("Open"), itemFor("Rename")]]} />
            </ActionMenuProvider>,
        );
        const row = document.querySelector<HTMLElement>("[data-testid='row']")!;
        rightClick(row);
        fire(document.activeElement!, new KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true }));
        expect(document.activeElement?.textContent).toBe("Rename");
        fire(document.activeElement!, new KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true }));
        expect(document.activeElement?.textContent).toBe("Open");
        fire(document.activeElement!, new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
        expect(openMenu()).toBeNull();
        expect(document.activeElement).toBe(row);

        rightClick(row);
        fire(document.querySelector("[data-testid='elsewhere']")!, new PointerEvent("pointerdown", { bubbles: true }));
        expect(openMenu()).toBeNull();
        expect(document.activeElement).not.toBe(row); // the press decides where focus goes
    });

    it("closes on a scroll while open, but not for a scroll that happened before it opened", () => {
        render(
            <ActionMenuProvider>
                <div data-testid="scroller">
                    <PageWithMenu groups={[[itemFor("Open")]]} />
                </div>
                <div data-testid="other" />
            </ActionMenuProvider>,
        );
        const scroller = document.querySelector<HTMLElement>("[data-testid='scroller']")!;
        let top = 0;
        Object.defineProperty(scroller, "scrollTop", { configurable: true, get: () => top });
        const scroll = (target: EventTarget) => fire(target, new Event("scroll"));
        const row = document.querySelector<HTMLElement>("[data-testid='row']")!;

        // The row was scrolled into view, and its scroll event arrives once the menu is open.
        top = 40;
        rightClick(row);
        scroll(scroller);
        expect(openMenu()).not.toBeNull();
        top = 80;
        scroll(scroller);
        expect(openMenu()).toBeNull();

        // Another scroller's scroll closes it as before.
        rightClick(row);
        scroll(document.querySelector("[data-testid='other']")!);
        expect(openMenu()).toBeNull();
    });

    it("opens the focused element's menu on Shift+F10", () => {
        render(
            <ActionMenuProvider>
                <PageWithMenu groups={[[itemFor("Open")]]} />
            </ActionMenuProvider>,
        );
        const row = document.querySelector<HTMLElement>("[data-testid='row']")!;
        row.focus();
        fire(row, new KeyboardEvent("keydown", { key: "F10", shiftKey: true, bubbles: true, cancelable: true }));
        expect(openMenu()?.getAttribute("aria-label")).toBe("Mod actions");
    });
});
