import { describe, expect, it } from "vitest";
import { placeMenu } from "./menuPlacement";

const WINDOW = { width: 1200, height: 800 };
const MENU = { width: 200, height: 150 };

describe("placeMenu", () => {
    it.each([
        ["at the point", { x: 100, y: 100 }, { x: 100, y: 100 }],
        ["near the bottom right: up and to the left", { x: 1150, y: 780 }, { x: 950, y: 630 }],
        ["just fitting at the right edge", { x: 992, y: 100 }, { x: 992, y: 100 }],
        ["one pixel too far right", { x: 993, y: 100 }, { x: 793, y: 100 }],
        ["at the top left corner: 8 pixels inside", { x: 0, y: 2 }, { x: 8, y: 8 }],
    ])("%s", (_name, point, expected) => {
        expect(placeMenu(point, MENU, WINDOW)).toEqual(expected);
    });

    it("keeps a menu that is flipped past the left edge 8 pixels inside", () => {
        expect(placeMenu({ x: 150, y: 100 }, { width: 200, height: 100 }, { width: 300, height: 400 })).toEqual({
            x: 8,
            y: 100,
        });
    });
});
