import { describe, expect, it } from "vitest";
import {
    draggedPaneWidth,
    isNarrowWorkspace,
    paneBounds,
    shownPaneWidth,
    type PaneKind,
} from "./paneWidths";

const RIGHT: PaneKind = { side: "right", wide: false };
const LEFT: PaneKind = { side: "left", wide: false };
const WIDE: PaneKind = { side: "right", wide: true };

describe("paneBounds", () => {
    it.each([
        [RIGHT, null, 260, 320], // unknown width: the default is the maximum
        [RIGHT, 1400, 260, 560],
        [RIGHT, 900, 260, 450],
        [RIGHT, 400, 260, 260], // never below the minimum
        [LEFT, null, 180, 260],
        [LEFT, 500, 180, 250],
        [WIDE, null, 360, 440], // unknown width: the automatic width
        [WIDE, 2400, 360, 880],
        [WIDE, 1000, 360, 500],
    ] as const)("%j in %s pixels: %i to %i", (kind, workspace, min, max) => {
        expect(paneBounds(kind, workspace)).toEqual({ min, max });
    });
});

describe("shownPaneWidth", () => {
    it.each([
        [RIGHT, 320, 1400, 320],
        [RIGHT, 100, 1400, 260],
        [RIGHT, 700, 1400, 560],
        [RIGHT, 500, 800, 400],
        [WIDE, 0, 1000, 440], // automatic: max(440, 420)
        [WIDE, 0, 2000, 840], // automatic: 42 %
        [WIDE, 0, 2400, 880], // automatic, capped
        [WIDE, 600, 1400, 600],
        [LEFT, 260, null, 260],
    ] as const)("%j stored %i in %s pixels shows %i", (kind, stored, workspace, shown) => {
        expect(shownPaneWidth(kind, stored, workspace)).toBe(shown);
    });
});

describe("dragging the divider", () => {
    const bounds = { min: 260, max: 560 };
    it.each([
        ["right", 320, -50, 370], // towards the right pane's side grows it
        ["right", 320, 50, 270],
        ["right", 320, 200, 260],
        ["left", 260, 50, 310],
        ["left", 400, 400, 560],
    ] as const)("%s pane from %i moved %i is %i", (side, start, moved, width) => {
        expect(draggedPaneWidth(side, start, moved, bounds)).toBe(width);
    });
});

describe("isNarrowWorkspace", () => {
    it.each([
        [850, false, true],
        [851, false, false],
        [1020, true, true],
        [1021, true, false],
        [1000, false, false],
    ])("%i pixels, sidebar expanded %s: %s", (width, expanded, narrow) => {
        expect(isNarrowWorkspace(width, expanded)).toBe(narrow);
    });
});
