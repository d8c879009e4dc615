import { afterEach, describe, expect, it } from "vitest";
import { pickerOrder } from "./ModlistPicker";
import {
    parseRecentPicks,
    preferenceAfterSwitch,
    readPreference,
    readRecentPicks,
    storePreference,
    storeRecentPick,
    withRecentPick,
} from "./quickSwitch";
import { storedList } from "./testLists";

afterEach(() => localStorage.clear());

describe("Quick switch preference", () => {
    it.each([
        // current, quick ticked, list has configs, use list configs → stored
        ["keep-configs", false, true, true, "review"],
        ["review", true, true, true, "use-list-configs"],
        ["use-list-configs", true, true, false, "keep-configs"],
        ["use-list-configs", true, false, false, "use-list-configs"],
        ["review", true, false, true, "keep-configs"],
    ] as const)("%s ticked %s configs %s use %s", (current, ticked, has, use, next) => {
        expect(preferenceAfterSwitch(current, ticked, has, use)).toBe(next);
    });

    it("remembers the config choice only for a preference that turns Quick switch on", () => {
        storePreference("use-list-configs");
        storePreference("review");
        expect(readPreference()).toBe("review");
        expect(localStorage.getItem("tovrin-layout:modlist-quick-switch-configs")).toBe('"use-list-configs"');
    });

    it("reads an unknown stored value as review", () => {
        localStorage.setItem("tovrin-layout:modlist-quick-switch", '"always"');
        expect(readPreference()).toBe("review");
    });
});

describe("recent picks", () => {
    it.each([
        ['["a", 3, null, "b", {"x":1}]', ["a", "b"]],
        ["not json", []],
        ['{"a":1}', []],
        ['["1","2","3","4","5","6"]', ["1", "2", "3", "4", "5"]],
    ])("%s reads as %j", (text, ids) => {
        expect(parseRecentPicks(text)).toEqual(ids);
    });

    it("moves a pick to the front, without duplicates, keeping five", () => {
        expect(withRecentPick(["a", "b", "c", "d", "e"], "c")).toEqual(["c", "a", "b", "d", "e"]);
        expect(withRecentPick(["a", "b", "c", "d", "e"], "f")).toEqual(["f", "a", "b", "c", "d"]);
        storeRecentPick("x");
        storeRecentPick("y");
        storeRecentPick("x");
        expect(readRecentPicks()).toEqual(["x", "y"]);
    });

    it("orders the picker by recent picks that still exist, then published first and by name", () => {
        const lists = [
            storedList({ name: "b" }),
            storedList({ name: "a" }),
            storedList({ name: "z", published: { registryId: "r", revision: 1, changed: false } }),
            storedList({ name: "m" }),
        ];
        const order = pickerOrder(lists, ["Modlists/m.json", "Modlists/gone.json"]).map((list) => list.name);
        expect(order).toEqual(["m", "z", "a", "b"]);
    });
});
