import { describe, expect, it } from "vitest";
import { formatAgo, formatDate, formatDateTime } from "./formatDates";

const NOW = Date.UTC(2026, 4, 20, 12, 0, 0);
const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;

describe("formatAgo", () => {
    it.each([
        [0, "just now"],
        [-5 * MINUTE, "just now"], // a time in the future counts as now
        [59 * SECOND, "just now"],
        [59.6 * SECOND, "1 minute ago"], // 60 seconds after rounding
        [90 * SECOND, "2 minutes ago"],
        [59 * MINUTE, "59 minutes ago"],
        [59 * MINUTE + 40 * SECOND, "1 hour ago"], // 60 minutes after rounding
        [5 * HOUR, "5 hours ago"],
        [23 * HOUR + 20 * MINUTE, "23 hours ago"],
    ])("%d ms ago reads %s", (age, text) => {
        expect(formatAgo(NOW - age, NOW, "en-US")).toBe(text);
    });

    it("shows the date from a day on", () => {
        const time = NOW - 30 * HOUR;
        expect(formatAgo(time, NOW, "en-US")).toBe(formatDate(time, "en-US"));
        expect(formatAgo(NOW - 23 * HOUR - 40 * MINUTE, NOW, "en-US")).toBe(
            formatDate(NOW - 23 * HOUR - 40 * MINUTE, "en-US"),
        );
    });
});

describe("formatDate and formatDateTime", () => {
    it.each([null, undefined, "", "not a date", Number.NaN])("%s gives an empty text", (value) => {
        expect(formatDate(value as never)).toBe("");
        expect(formatDateTime(value as never)).toBe("");
    });

    it("uses year, short month and day, and adds hours and minutes", () => {
        const time = new Date(2026, 0, 5, 9, 7).getTime();
        expect(formatDate(time, "en-US")).toBe("Jan 5, 2026");
        expect(formatDateTime(time, "en-GB")).toBe("5 Jan 2026, 09:07");
        expect(formatDate(new Date(time).toISOString(), "en-US")).toBe("Jan 5, 2026");
    });
});
