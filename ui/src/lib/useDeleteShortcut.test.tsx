import { describe, expect, it, vi } from "vitest";
import { fire, render, rerender } from "../test/render";
import { ModalDialog } from "../controls/ModalDialog";
import { useDeleteShortcut } from "./useDeleteShortcut";

function Page({ active, onDelete, dialog = false }: { active: boolean; onDelete: () => void; dialog?: boolean }) {
    useDeleteShortcut(active, onDelete);
    return dialog ? (
        <ModalDialog title="Confirm" onClose={() => undefined}>
            <p>text</p>
        </ModalDialog>
    ) : null;
}

const pressDelete = () => {
    const event = new KeyboardEvent("keydown", { key: "Delete", bubbles: true, cancelable: true });
    fire(document.body, event);
    return event;
};

describe("useDeleteShortcut", () => {
    it("runs the page's delete and suppresses the default only while the page is active", () => {
        const onDelete = vi.fn();
        const container = render(<Page active onDelete={onDelete} />);
        expect(pressDelete().defaultPrevented).toBe(true);
        expect(onDelete).toHaveBeenCalledTimes(1);

        rerender(container, <Page active={false} onDelete={onDelete} />);
        expect(pressDelete().defaultPrevented).toBe(false);
        expect(onDelete).toHaveBeenCalledTimes(1);
    });

    it("stays quiet while a modal dialog is open", () => {
        const onDelete = vi.fn();
        render(<Page active dialog onDelete={onDelete} />);
        pressDelete();
        expect(onDelete).not.toHaveBeenCalled();
    });
});
