import { afterEach, describe, expect, it, vi } from "vitest";
import {
    parseLayoutValue,
    readLayoutValue,
    subscribeLayoutValue,
    writeLayoutValue,
    type LayoutPrimitive,
} from "./layoutValues";
import { LAYOUT_CHANGE_EVENT } from "./storageKeys";

afterEach(() => {
    window.localStorage.clear();
});

describe("parseLayoutValue", () => {
    it.each<[string | null, LayoutPrimitive, LayoutPrimitive | undefined, LayoutPrimitive]>([
        [null, false, undefined, false],
        ["true", false, undefined, true],
        ['"true"', false, undefined, false], // a text where a boolean is expected
        ["420", 320, undefined, 420],
        ['"420"', 320, undefined, 320],
        ["1e999", 320, undefined, 320], // parses as Infinity
        ["{not json", 320, undefined, 320],
        ["null", 0, undefined, 0],
        ["[1]", "[]", undefined, "[]"],
        ['"large"', "medium", undefined, "large"],
        ["320", 0, 320, 0], // the legacy value reads as the default
        ["321", 0, 320, 321],
        ['"review"', "review", "review", "review"],
    ])("%s with default %j (legacy %j) reads %j", (stored, fallback, legacy, expected) => {
        expect(parseLayoutValue(stored, fallback, legacy)).toBe(expected);
    });
});

describe("layout value storage", () => {
    it("stores JSON under tovrin-layout:{name} and reads it back", () => {
        writeLayoutValue("installed-mods", 410);
        expect(window.localStorage.getItem("tovrin-layout:installed-mods")).toBe("410");
        expect(readLayoutValue("installed-mods", 320)).toBe(410);
        writeLayoutValue("installed-columns", '{"widths":{},"hidden":[]}');
        expect(readLayoutValue("installed-columns", "")).toBe('{"widths":{},"hidden":[]}');
    });

    it("announces each write to the holders of the same name only", () => {
        const sidebar = vi.fn();
        const other = vi.fn();
        const seen: unknown[] = [];
        const raw = (event: Event) => seen.push((event as CustomEvent).detail);
        window.addEventListener(LAYOUT_CHANGE_EVENT, raw);
        const stopSidebar = subscribeLayoutValue("sidebar", sidebar);
        const stopOther = subscribeLayoutValue("worlds", other);

        writeLayoutValue("sidebar", true);

        expect(sidebar).toHaveBeenCalledWith(true);
        expect(other).not.toHaveBeenCalled();
        expect(seen).toEqual([{ key: "tovrin-layout:sidebar", value: true }]);
        stopSidebar();
        stopOther();
        window.removeEventListener(LAYOUT_CHANGE_EVENT, raw);
    });

    it("ignores a storage that refuses writes but still announces the change", () => {
        const listener = vi.fn();
        const stop = subscribeLayoutValue("worlds", listener);
        vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
            throw new Error("QuotaExceededError");
        });
        expect(() => writeLayoutValue("worlds", 500)).not.toThrow();
        expect(listener).toHaveBeenCalledWith(500);
        stop();
    });

    it("reads the default when the storage refuses reads", () => {
        vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
            throw new Error("SecurityError");
        });
        expect(readLayoutValue("sidebar", false)).toBe(false);
    });
});
