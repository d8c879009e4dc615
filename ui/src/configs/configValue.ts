// The config editor's own JSON value model: objects keep the order of their keys as written
// (a key written twice keeps its first place and takes the later value), and numbers keep their
// exact source text, so a file saved from the fields differs from what was read only where the
// player changed something.

export interface ConfigNumber {
    readonly type: "number";
    /** The number as written, such as "1.50" or "2e3". */
    readonly text: string;
}

export type ConfigEntry = readonly [key: string, value: ConfigValue];

export interface ConfigObject {
    readonly type: "object";
    readonly entries: readonly ConfigEntry[];
}

export type ConfigValue = null | boolean | string | ConfigNumber | readonly ConfigValue[] | ConfigObject;

export const configNumber = (text: string): ConfigNumber => ({ type: "number", text });
export const configObject = (entries: readonly ConfigEntry[]): ConfigObject => ({ type: "object", entries });

export function isConfigNumber(value: ConfigValue): value is ConfigNumber {
    return typeof value === "object" && value !== null && !Array.isArray(value) && (value as ConfigNumber).type === "number";
}

export function isConfigObject(value: ConfigValue): value is ConfigObject {
    return typeof value === "object" && value !== null && !Array.isArray(value) && (value as ConfigObject).type === "object";
}

export function isConfigList(value: ConfigValue): value is readonly ConfigValue[] {
    return Array.isArray(value);
}

/** Lists and objects have children; everything else is a leaf. */
export function isBranch(value: ConfigValue): value is readonly ConfigValue[] | ConfigObject {
    return isConfigList(value) || isConfigObject(value);
}

const JSON_NUMBER = /^-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?$/;

export function isJsonNumberText(text: string): boolean {
    return JSON_NUMBER.test(text);
}

export function numberValue(value: ConfigNumber): number {
    return Number(value.text);
}
