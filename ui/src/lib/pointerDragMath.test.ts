import { describe, expect, it } from "vitest";
import { ghostPosition, hasDragStarted } from "./pointerDragMath";

describe("hasDragStarted", () => {
    it.each([
        [{ x: 5, y: 0 }, false], // a drag of 5 pixels is a click
        [{ x: 0, y: -5 }, false],
        [{ x: 4, y: 4 }, false], // 5.66 pixels
        [{ x: 6, y: 0 }, true],
        [{ x: -5, y: 4 }, true], // 6.4 pixels
    ])("moved by %j: %s", (moved, started) => {
        const pressedAt = { x: 100, y: 200 };
        expect(hasDragStarted(pressedAt, { x: 100 + moved.x, y: 200 + moved.y })).toBe(started);
    });
});

describe("ghostPosition", () => {
    it("draws the ghost 14 pixels right of and 12 pixels below the pointer", () => {
        expect(ghostPosition({ x: 40, y: 50 })).toEqual({ x: 54, y: 62 });
    });
});
