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
});
