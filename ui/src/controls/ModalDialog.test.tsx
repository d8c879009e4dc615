import { describe, expect, it, vi } from "vitest";
import { isModalOpen } from "../lib/overlayState";
import { fire, render, rerender } from "../test/render";
import { ModalDialog } from "./ModalDialog";

const escape = () =>
    fire(document.activeElement ?? document.body, new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));

describe("ModalDialog", () => {
    it("is a modal dialog labelled by its title that Escape asks to close unless busy", () => {
        const onClose = vi.fn();
        const container = render(
            <ModalDialog title="Save modlist" busy onClose={onClose}>
                <button type="button">Save</button>
            </ModalDialog>,
        );
        const dialog = document.querySelector<HTMLElement>("[role='dialog']")!;
        expect(dialog.getAttribute("aria-modal")).toBe("true");
        expect(document.getElementById(dialog.getAttribute("aria-labelledby")!)?.textContent).toBe("Save modlist");
        expect(document.activeElement?.textContent).toBe("Save");
        expect(isModalOpen()).toBe(true);

        escape();
        expect(onClose).not.toHaveBeenCalled();

        rerender(
            container,
            <ModalDialog title="Save modlist" onClose={onClose}>
                <button type="button">Save</button>
            </ModalDialog>,
        );
        escape();
        expect(onClose).toHaveBeenCalledTimes(1);

        fire(document.querySelector(".modal-backdrop")!, new MouseEvent("click", { bubbles: true }));
        expect(onClose).toHaveBeenCalledTimes(1);
    });

    it("lets only the topmost dialog answer Escape", () => {
        const outer = vi.fn();
        const inner = vi.fn();
        render(
            <>
                <ModalDialog title="Save modlist" onClose={outer}>
                    <p>form</p>
                </ModalDialog>
                <ModalDialog title="Choose an icon" onClose={inner}>
                    <p>icons</p>
                </ModalDialog>
            </>,
        );
        escape();
        expect(inner).toHaveBeenCalledTimes(1);
        expect(outer).not.toHaveBeenCalled();
    });

    it("makes the frame inert, keeps Tab inside and gives focus back when it closes", () => {
        const frame = document.createElement("div");
        frame.innerHTML = '<button type="button">Help</button>';
        document.body.append(frame);
        const live = document.createElement("div");
        live.setAttribute("data-stays-live", "");
        document.body.append(live);
        const opener = frame.querySelector("button")!;
        opener.focus();

        const container = render(
            <ModalDialog title="Help" onClose={() => {}}>
                <button type="button">First</button>
                <button type="button">Last</button>
            </ModalDialog>,
        );
        expect(frame.inert).toBe(true);
        expect(live.inert).toBe(false);
        const box = document.querySelector<HTMLElement>("[role='dialog']")!;
        const [first, last] = [...box.querySelectorAll("button")];
        expect(document.activeElement).toBe(first);

        const tab = (shiftKey: boolean) => {
            const event = new KeyboardEvent("keydown", { key: "Tab", shiftKey, bubbles: true, cancelable: true });
            fire(document.activeElement ?? document.body, event);
            return event.defaultPrevented;
        };
        expect(tab(true)).toBe(true); // Shift+Tab from the first goes round to the last
        expect(document.activeElement).toBe(last);
        expect(tab(false)).toBe(true); // Tab from the last goes round to the first
        expect(document.activeElement).toBe(first);
        expect(tab(false)).toBe(false); // in between, the browser moves on by itself

        rerender(container, null);
        expect(frame.inert).toBe(false);
        expect(document.activeElement).toBe(opener);
        frame.remove();
        live.remove();
    });

    it("gives focus to the control marked data-autofocus first", () => {
        render(
            <ModalDialog title="Name it" onClose={() => {}}>
                <button type="button">Icon</button>
                <input aria-label="Name" data-autofocus />
            </ModalDialog>,
        );
        expect(document.activeElement?.getAttribute("aria-label")).toBe("Name");
    });
});
