import { describe, expect, it } from "vitest";
import { formatBytes, formatCount } from "./formatNumbers";

describe("formatBytes", () => {
    it.each([
        [0, "0 B"],
        [1023, "1023 B"],
        [1024, "1.0 KB"],
        [1536, "1.5 KB"],
        [10 * 1024, "10 KB"],
        [10.4 * 1024, "10 KB"],
        [1023 * 1024, "1023 KB"],
        [1024 * 1024, "1.0 MB"],
        [5.25 * 1024 ** 3, "5.3 GB"],
        [2 * 1024 ** 4, "2.0 TB"],
        [3000 * 1024 ** 4, "3000 TB"], // TB is the largest unit
    ])("%d bytes is %s", (bytes, text) => {
        expect(formatBytes(bytes)).toBe(text);
    });
});

describe("formatCount", () => {
    it.each([
        [null, "—"],
        [undefined, "—"],
        [Number.NaN, "—"],
        [0, "0"],
        [999, "999"],
        [1234, "1.2K"],
        [15_360, "15.4K"],
        [2_500_000, "2.5M"],
    ])("%s shows as %s", (value, text) => {
        expect(formatCount(value, "en-US")).toBe(text);
    });
});
