import { describe, expect, it } from "vitest";
import { compareVersions } from "./compareVersions";

describe("compareVersions", () => {
    it.each([
        ["1.2.3", "1.2.3", 0],
        ["1.2", "1.2.0.0", 0],
        ["1.2.10", "1.2.9", 1],
        ["1.19.8", "1.20.0", -1],
        ["v2.0.0-rc.2", "2.0.0", 1], // the fourth run (2) counts
        ["1.2.3.4.9", "1.2.3.4.1", 0], // only four runs are compared
        ["release", "0.0.1", -1],
        [null, "1", -1],
        ["1", undefined, 1],
        ["", "abc", 0],
        [null, "beta", 0],
        ["010", "10", 0],
    ] as const)("%s vs %s gives %i", (a, b, expected) => {
        expect(Math.sign(compareVersions(a, b))).toBe(expected);
        expect(Math.sign(compareVersions(b, a))).toBe(expected === 0 ? 0 : -expected);
    });

    it("sorts a list with texts without digits first", () => {
        const sorted = ["1.10", "dev", "1.9", "1.9.1"].sort(compareVersions);
        expect(sorted).toEqual(["dev", "1.9", "1.9.1", "1.10"]);
    });
});
