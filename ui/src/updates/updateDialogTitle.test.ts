import { describe, expect, it } from "vitest";
import { updateDialogTitle } from "./updateDialogTitle";

const outcomes = (...ok: boolean[]) => ({
    outcomes: ok.map((done, index) => ({
        key: `k${index}`,
        modId: `m${index}`,
        name: `M${index}`,
        ok: done,
        fromVersion: null,
        toVersion: null,
        message: null,
    })),
});

describe("the update dialog's title", () => {
    it.each([
        [["Carts"], null, "Update Carts"],
        [["A", "B"], null, "Update 2 mods"],
        [["A", "B", "C"], outcomes(true, false, true), "Updated 2 of 3 mods"],
        [["A"], outcomes(true), "Updated 1 mod"],
        [["A", "B"], outcomes(true, true), "Updated 2 mods"],
        [["A"], outcomes(false), "Updated 0 of 1 mods"],
    ] as const)("%j with %j", (names, report, title) => {
        expect(updateDialogTitle(names, report)).toBe(title);
    });
});
