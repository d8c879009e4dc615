import { describe, expect, it } from "vitest";
import {
    firstEnabledIndex,
    lastEnabledIndex,
    nextEnabledIndex,
    normalizeMenuGroups,
    type MenuItem,
} from "./menuModel";

const item = (label: string, disabled = false): MenuItem => ({ label, disabled, run: () => undefined });

describe("normalizeMenuGroups", () => {
    it("skips absent items and drops empty groups", () => {
        const groups = normalizeMenuGroups([[item("Open"), null, false], [undefined], [], [item("Delete")]]);
        expect(groups.map((group) => group.map((entry) => entry.label))).toEqual([["Open"], ["Delete"]]);
    });
});

describe("moving between enabled items", () => {
    const items = [item("a", true), item("b"), item("c", true), item("d"), item("e", true)];

    it.each([
        [-1, 1, 1], // nothing focused: down starts at the first enabled item
        [-1, -1, 3],
        [1, 1, 3],
        [3, 1, 1], // wraps around
        [1, -1, 3],
    ] as const)("from %i by %i goes to %i", (from, step, to) => {
        expect(nextEnabledIndex(items, from, step)).toBe(to);
    });

    it("finds the first and last enabled items, or none", () => {
        expect(firstEnabledIndex(items)).toBe(1);
        expect(lastEnabledIndex(items)).toBe(3);
        const none = [item("x", true)];
        expect(firstEnabledIndex(none)).toBe(-1);
        expect(nextEnabledIndex(none, -1, 1)).toBe(-1);
        expect(nextEnabledIndex([], -1, 1)).toBe(-1);
    });
});
