// Writes the config value model as JSON: two blanks of indentation per level, numbers as they
// were written, characters outside ASCII as they are, and no line break after the last bracket.

import { isConfigList, isConfigNumber, isConfigObject, type ConfigValue } from "./configValue";

const INDENT = "  ";

function write(value: ConfigValue, indent: string): string {
    if (value === null || typeof value === "boolean") return String(value);
    if (typeof value === "string") return JSON.stringify(value);
    if (isConfigNumber(value)) return value.text;
    const inner = indent + INDENT;
    if (isConfigList(value)) {
        if (value.length === 0) return "[]";
        return `[\n${value.map((item) => inner + write(item, inner)).join(",\n")}\n${indent}]`;
    }
    if (isConfigObject(value)) {
        if (value.entries.length === 0) return "{}";
        const lines = value.entries.map(([key, item]) => `${inner}${JSON.stringify(key)}: ${write(item, inner)}`);
        return `{\n${lines.join(",\n")}\n${indent}}`;
    }
    return "null";
}

export function writeConfigJson(value: ConfigValue): string {
    return write(value, "");
}

/** Two values are equal when their written texts are. */
export function sameConfigValue(a: ConfigValue | undefined, b: ConfigValue | undefined): boolean {
    if (a === undefined || b === undefined) return a === b;
    return writeConfigJson(a) === writeConfigJson(b);
}
