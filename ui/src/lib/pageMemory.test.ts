import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { readPageMemory, resetPageMemory, writePageMemory } from "./pageMemory";

beforeEach(() => {
    vi.useFakeTimers();
});

afterEach(() => {
    resetPageMemory();
    window.sessionStorage.clear();
    vi.useRealTimers();
});

const isQuery = (value: unknown): value is { text: string } =>
    typeof value === "object" && value !== null && typeof (value as { text?: unknown }).text === "string";

describe("page memory", () => {
    it.each([
        ['"fields"', "", "fields"],
        ["42", "", ""], // not the default's type
        ["{", "", ""], // unreadable
        ["120", 0, 120],
        ['["a"]', {}, {}], // an array does not stand for an object
        ['{"a":1}', [], []],
    ])("session text %s with default %j reads %j", (stored, fallback, expected) => {
        window.sessionStorage.setItem("tovrin-page:browse-text", stored);
        expect(readPageMemory("browse-text", fallback)).toEqual(expected);
    });

    it("uses the reader's check instead of the type when one is given", () => {
        window.sessionStorage.setItem("tovrin-page:browse-query", '{"text":"map"}');
        expect(readPageMemory("browse-query", { text: "" }, isQuery)).toEqual({ text: "map" });
        window.sessionStorage.setItem("tovrin-page:browse-query", '{"words":"map"}');
        expect(readPageMemory("browse-query", { text: "" }, isQuery)).toEqual({ text: "" });
    });

    it("keeps a write in memory at once and stores it 150 ms after the last write", () => {
        writePageMemory("browse-text", "a");
        vi.advanceTimersByTime(100);
        writePageMemory("browse-text", "ab");
        expect(readPageMemory("browse-text", "")).toBe("ab");
        vi.advanceTimersByTime(149);
        expect(window.sessionStorage.getItem("tovrin-page:browse-text")).toBeNull();
        vi.advanceTimersByTime(1);
        expect(window.sessionStorage.getItem("tovrin-page:browse-text")).toBe('"ab"');
    });

    it("prefers the value in memory over the stored one", () => {
        window.sessionStorage.setItem("tovrin-page:browse-scroll", "900");
        writePageMemory("browse-scroll", 10);
        expect(readPageMemory("browse-scroll", 0)).toBe(10);
    });

    it("keeps the value in memory when storage refuses the write", () => {
        vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
            throw new Error("QuotaExceededError");
        });
        writePageMemory("builder-scroll", 77);
        expect(() => vi.advanceTimersByTime(150)).not.toThrow();
        expect(readPageMemory("builder-scroll", 0)).toBe(77);
    });
});
