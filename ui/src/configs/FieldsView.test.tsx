import { useState } from "react";
import { describe, expect, it } from "vitest";
import { fire, render } from "../test/render";
import { withItemAdded, withoutValueAt, withValueAt } from "./configEdits";
import type { ConfigValue } from "./configValue";
import { FieldsView } from "./FieldsView";
import { readConfigJson } from "./readConfigJson";
import { writeConfigJson } from "./writeConfigJson";

function read(text: string): ConfigValue {
    const result = readConfigJson(text);
    if (!result.ok) throw new Error(result.error);
    return result.value;
}

let current: ConfigValue = null;

function Editor({ text, search = "" }: { text: string; search?: string }) {
    const loaded = read(text);
    const [tree, setTree] = useState(loaded);
    current = tree;
    return (
        <FieldsView
            tree={tree}
            edits={{
                search,
                loaded,
                change: (path, value) => setTree((root) => withValueAt(root, path, value)),
                remove: (path) => setTree((root) => withoutValueAt(root, path)),
                addItem: (path) => setTree((root) => withItemAdded(root, path)),
            }}
        />
    );
}

const text = () => document.body.textContent ?? "";
const field = (label: string) => document.querySelector<HTMLInputElement>(`input[aria-label="${label}"]`)!;
const button = (label: string) =>
    [...document.querySelectorAll("button")].find(
        (candidate) => candidate.getAttribute("aria-label") === label || candidate.textContent?.trim() === label,
    )!;

function type(input: HTMLInputElement, value: string) {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
    setter.call(input, value);
    fire(input, new Event("input", { bubbles: true }));
}

describe("the Fields view", () => {
    it("shows sections with their counts and the empty texts", () => {
        render(<Editor text='{"maxPlayerCount": 4, "lists": {"empty": [], "none": {}}, "tags": ["a", "b"]}' />);
        expect(text()).toContain("Max player count");
        expect(text()).toContain("maxPlayerCount");
        expect(text()).toContain("2 settings");
        expect(text()).toContain("2 items");
        expect(text()).toContain("No items yet.");
        expect(text()).toContain("No settings in here.");
    });

    it("opens the first two depths of sections and keeps deeper ones closed", () => {
        render(<Editor text='{"outer": {"inner": {"deepest": {"leaf": 1}}}}' />);
        expect(text()).toContain("Deepest");
        expect(document.querySelector('input[aria-label="Leaf"]')).toBeNull();
        fire(button("Deepest"), new MouseEvent("click", { bubbles: true }));
        expect(document.querySelector('input[aria-label="Leaf"]')).not.toBeNull();
    });

    it("keeps the old value for a number that isn't one, and puts the loaded value back", () => {
        render(<Editor text='{"speed": 1.50}' />);
        type(field("Speed"), "abc");
        expect(text()).toContain("Enter a number.");
        expect(writeConfigJson(current)).toBe('{\n  "speed": 1.50\n}');
        type(field("Speed"), "2");
        expect(writeConfigJson(current)).toBe('{\n  "speed": 2\n}');
        fire(button("Changed. Put back 1.50"), new MouseEvent("click", { bubbles: true }));
        expect(writeConfigJson(current)).toBe('{\n  "speed": 1.50\n}');
    });

    it("adds an item shaped like the last one and removes items", () => {
        render(<Editor text='{"rules": [{"name": "a", "on": true}]}' />);
        fire(button("Add item"), new MouseEvent("click", { bubbles: true }));
        expect(text()).toContain("Item 2");
        fire(button("Remove item 1"), new MouseEvent("click", { bubbles: true }));
        expect(writeConfigJson(current)).toBe('{\n  "rules": [\n    {\n      "name": "",\n      "on": false\n    }\n  ]\n}');
    });

    it("shows only what matches the search, and says when nothing does", () => {
        render(<Editor text='{"speed": 1, "color": "red", "other": 2}' search="red" />);
        expect(field("Color")).toBeTruthy();
        expect(document.querySelector('input[aria-label="Speed"]')).toBeNull();
        render(<Editor text='{"speed": 1}' search="zzz" />);
        expect(text()).toContain("No matches.");
    });
});
