import { describe, expect, it } from "vitest";
import { toastBottomOffset, type Box } from "./toastClearance";

// A window 900 pixels high whose stack spans the columns 1004 to 1384.
const stack = { left: 1004, right: 1384 };
const box = (left: number, right: number, top: number, bottom: number): Box => ({ left, right, top, bottom });

describe("toastBottomOffset", () => {
    it.each<[string, Box[], number]>([
        ["no footer", [], 16],
        ["a pane footer under the stack", [box(900, 1400, 840, 900)], 68],
        ["the higher of two footers", [box(900, 1400, 840, 900), box(1100, 1400, 800, 830)], 108],
        ["a footer beside the stack's columns", [box(200, 1000, 700, 900)], 16],
        ["a footer in the upper half", [box(900, 1400, 300, 340)], 16],
        ["a hidden footer (no box)", [box(0, 0, 0, 0)], 16],
    ])("%s", (_, footers, offset) => {
        expect(toastBottomOffset(stack, footers, 900)).toBe(offset);
    });
});
