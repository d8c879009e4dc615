import { describe, expect, it, vi } from "vitest";
import type { PointerDragCallbacks, PointerDragHandle } from "./usePointerDrag";
import { usePointerDrag } from "./usePointerDrag";
import { fire, render } from "../test/render";

let handle: PointerDragHandle<string> | null = null;

function Card(props: PointerDragCallbacks<string>) {
    handle = usePointerDrag(props);
    return <>{handle.ghost}</>;
}

function setUp() {
    const callbacks = { onMove: vi.fn(), onDrop: vi.fn(), onEnd: vi.fn() };
    render(<Card {...callbacks} />);
    return callbacks;
}

const pointer = (type: string, x: number, y: number) =>
    fire(window, new PointerEvent(type, { clientX: x, clientY: y, pointerId: 1, bubbles: true }));

const press = (x: number, y: number, button = 0) =>
    handle!.begin({ button, clientX: x, clientY: y, pointerId: 1 }, "mod-a", "Mod A");

describe("usePointerDrag", () => {
    it("treats a press that moved 5 pixels as a click", () => {
        const callbacks = setUp();
        press(100, 100);
        pointer("pointermove", 105, 100);
        pointer("pointerup", 105, 100);
        expect(callbacks.onMove).not.toHaveBeenCalled();
        expect(callbacks.onDrop).not.toHaveBeenCalled();
        expect(callbacks.onEnd).not.toHaveBeenCalled();
        expect(handle!.endedDrag()).toBe(false);
    });

    it("drags after 6 pixels with a ghost, then drops at the last point and ends", () => {
        const callbacks = setUp();
        press(100, 100);
        pointer("pointermove", 106, 100);
        pointer("pointermove", 140, 130);
        expect(callbacks.onMove).toHaveBeenLastCalledWith({ x: 140, y: 130 }, "mod-a");
        const ghost = document.querySelector<HTMLElement>(".drag-ghost")!;
        expect(ghost.textContent).toBe("Mod A");
        expect([ghost.style.left, ghost.style.top]).toEqual(["154px", "142px"]);
        expect(document.body.classList.contains("is-pointer-dragging")).toBe(true);
        expect(handle!.payload).toBe("mod-a");

        pointer("pointerup", 140, 130);
        expect(callbacks.onDrop).toHaveBeenCalledWith({ x: 140, y: 130 }, "mod-a");
        expect(callbacks.onEnd).toHaveBeenCalledTimes(1);
        expect(handle!.endedDrag()).toBe(true);
        expect(document.querySelector(".drag-ghost")).toBeNull();
        expect(document.body.classList.contains("is-pointer-dragging")).toBe(false);
    });

    it("ends without a drop on Escape, which it swallows, and ignores other buttons", () => {
        const callbacks = setUp();
        press(0, 0, 2);
        pointer("pointermove", 50, 50);
        expect(callbacks.onMove).not.toHaveBeenCalled();

        press(0, 0);
        pointer("pointermove", 50, 50);
        const escape = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
        fire(window, escape);
        expect(escape.defaultPrevented).toBe(true);
        expect(callbacks.onDrop).not.toHaveBeenCalled();
        expect(callbacks.onEnd).toHaveBeenCalledTimes(1);
        pointer("pointerup", 50, 50);
        expect(callbacks.onDrop).not.toHaveBeenCalled();
    });
});
