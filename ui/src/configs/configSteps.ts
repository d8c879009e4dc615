// Stepping a number field up or down. A number with an exponent changes by the number of steps
// and is written in its shortest form; otherwise the unit is the place of the number's leading
// digit (at most 1), or its last decimal for 0, and the result keeps at least the decimals the
// number had.

import { configNumber, numberValue, type ConfigNumber } from "./configValue";

export function stepNumber(value: ConfigNumber, steps: number): ConfigNumber {
    const current = numberValue(value);
    if (/[eE]/.test(value.text)) return configNumber(String(current + steps));
    const point = value.text.indexOf(".");
    const decimals = point < 0 ? 0 : value.text.length - point - 1;
    const exponent = current === 0 ? -decimals : Math.min(0, Math.floor(Math.log10(Math.abs(current))));
    const next = current + steps * 10 ** exponent;
    return configNumber(next.toFixed(Math.max(decimals, -exponent)));
}
