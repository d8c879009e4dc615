import { describe, expect, it } from "vitest";
import { configLabel } from "./configLabels";
import { countChanges, withItemAdded, withoutValueAt, withValueAt } from "./configEdits";
import { entryMatches } from "./configSearch";
import { stepNumber } from "./configSteps";
import { configNumber, configObject, type ConfigValue } from "./configValue";
import { readFieldText } from "./fieldText";
import { readConfigJson } from "./readConfigJson";
import { writeConfigJson } from "./writeConfigJson";

function read(text: string): ConfigValue {
    const result = readConfigJson(text);
    if (!result.ok) throw new Error(result.error);
    return result.value;
}

describe("reading and writing config JSON", () => {
    it("keeps the key order and the number texts, with two-blank indentation and no final line break", () => {
        const text = '{"b": 1.50, "a": [2e3, true, null, "ü\\n"], "c": {}, "d": []}';
        expect(writeConfigJson(read(text))).toBe(
            '{\n  "b": 1.50,\n  "a": [\n    2e3,\n    true,\n    null,\n    "ü\\n"\n  ],\n  "c": {},\n  "d": []\n}',
        );
    });

    it("keeps a key written twice in its first place with the later value", () => {
        expect(writeConfigJson(read('{"a": 1, "b": 2, "a": 3}'))).toBe('{\n  "a": 3,\n  "b": 2\n}');
    });

    it.each([
        ['{"a" 1}', "Expected : at position 5"],
        ['{"a": "x', "Unterminated string at position 6"],
        ["{1: 2}", "Expected a key at position 1"],
        ['{"a": 1 "b": 2}', "Expected , or } at position 8"],
        ["[1 2]", "Expected , or ] at position 3"],
        ["[01]", "Unexpected token at position 1"],
        ["", "Unexpected token at position 0"],
        ["nul", "Unexpected token at position 0"],
        ["{} x", "Unexpected text after the end at position 3"],
    ])("%j fails with %j", (text, error) => {
        expect(readConfigJson(text)).toEqual({ ok: false, error });
    });

    it("reads blanks, tabs and line breaks around values", () => {
        expect(writeConfigJson(read(" \t\r\n[ 1 ,\n-0.5e-2 ] \n"))).toBe("[\n  1,\n  -0.5e-2\n]");
    });
});

describe("labels of keys", () => {
    it.each([
        ["maxPlayerCount", "Max player count"],
        ["HTTPServerPort", "HTTP server port"],
        ["sound_volume2", "Sound volume 2"],
        ["allow-PVP.mode", "Allow PVP mode"],
        ["ID", "ID"],
        ["x", "X"],
    ])("%s is shown as %s", (key, label) => {
        expect(configLabel(key)).toBe(label);
    });
});

describe("number steps", () => {
    it.each([
        ["5", 1, "6"],
        ["5", 10, "15"],
        ["0.25", 1, "0.35"],
        ["0.05", 1, "0.06"],
        ["0.0", 1, "0.1"],
        ["1.5", 1, "2.5"],
        ["0.09", 1, "0.10"],
        ["9", 1, "10"],
        ["1.5", 10, "11.5"],
        ["2e3", 1, "2001"],
        ["-0.5", -1, "-0.6"],
    ])("%s stepped by %i gives %s", (text, steps, expected) => {
        expect(stepNumber(configNumber(text), steps).text).toBe(expected);
    });
});

describe("typing into a field", () => {
    it.each([
        [configNumber("1"), " 1.50 ", { ok: true, value: configNumber("1.50") }],
        [configNumber("1"), "+5", { ok: true, value: configNumber("5") }],
        [configNumber("1"), "abc", { ok: false, error: "Enter a number." }],
        [configNumber("1"), "", { ok: false, error: "Enter a number." }],
        [null, "5", { ok: true, value: "5" }],
        [null, "null", { ok: true, value: null }],
        [null, "", { ok: true, value: null }],
        ["x", "", { ok: true, value: "" }],
    ] as const)("%j with %j", (current, typed, expected) => {
        expect(readFieldText(current, typed)).toEqual(expected);
    });
});

describe("editing the tree", () => {
    const tree = read('{"list": [{"name": "a", "on": true, "n": 3, "tags": ["x"], "v": null}], "empty": [], "n": 1}');

    it("adds an item shaped like the last one, emptied", () => {
        const added = withItemAdded(tree, ["list"]);
        expect(writeConfigJson(added)).toContain('{\n      "name": "",\n      "on": false,\n      "n": 0,\n      "tags": [],\n      "v": null\n    }');
        expect(writeConfigJson(withItemAdded(tree, ["empty"]))).toContain('"empty": [\n    ""\n  ]');
    });

    it("counts each changed leaf and each added or removed key or item", () => {
        expect(countChanges(tree, tree)).toBe(0);
        expect(countChanges(withValueAt(tree, ["n"], configNumber("1.0")), tree)).toBe(1);
        expect(countChanges(withItemAdded(withItemAdded(tree, ["empty"]), ["empty"]), tree)).toBe(2);
        expect(countChanges(withoutValueAt(tree, ["n"]), tree)).toBe(1);
        const twoLeaves = withValueAt(withValueAt(tree, ["list", 0, "name"], "b"), ["list", 0, "on"], false);
        expect(countChanges(twoLeaves, tree)).toBe(2);
        expect(countChanges(configObject([]), tree)).toBe(3);
    });

    it("finds a setting by key, label or value, and a section by any child", () => {
        expect(entryMatches("maxPlayerCount", configNumber("3"), "player count")).toBe(true);
        expect(entryMatches("list", tree, "tags")).toBe(true);
        expect(entryMatches("list", valueOf(tree, "list"), "X")).toBe(true);
        expect(entryMatches("n", configNumber("1"), "zzz")).toBe(false);
    });
});

function valueOf(tree: ConfigValue, key: string): ConfigValue {
    return (tree as unknown as { entries: [string, ConfigValue][] }).entries.find(([candidate]) => candidate === key)![1];
}
