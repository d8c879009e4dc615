// What a leaf's text field shows, and what the typed text becomes for the value's current type.

import { configNumber, isConfigNumber, isJsonNumberText, type ConfigValue } from "./configValue";

export const ENTER_A_NUMBER = "Enter a number.";

export type FieldInput = { ok: true; value: ConfigValue } | { ok: false; error: string };

/** The canonical text of a leaf in its field: a number's text, a string, empty for null. */
export function fieldText(value: ConfigValue): string {
    if (value === null) return "";
    if (typeof value === "string") return value;
    if (isConfigNumber(value)) return value.text;
    return String(value);
}

export function readFieldText(current: ConfigValue, typed: string): FieldInput {
    if (isConfigNumber(current)) {
        const trimmed = typed.trim();
        if (isJsonNumberText(trimmed)) return { ok: true, value: configNumber(trimmed) };
        const read = Number(trimmed);
        if (trimmed !== "" && Number.isFinite(read)) return { ok: true, value: configNumber(String(read)) };
        return { ok: false, error: ENTER_A_NUMBER };
    }
    if (current === null) {
        return { ok: true, value: typed === "" || typed === "null" ? null : typed };
    }
    return { ok: true, value: typed };
}

/** How a reset button names the loaded value. */
export function loadedValueText(value: ConfigValue | undefined): string {
    if (value === undefined) return "nothing";
    if (typeof value === "string") return JSON.stringify(value);
    if (isConfigNumber(value)) return value.text;
    return String(value);
}
