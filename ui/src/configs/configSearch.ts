// "Find a setting": which keys and values match the search (case-insensitive). A key matches by
// its text or its label; a leaf by its key or its value's text; a list or object by its key or
// any child (list items use their index as key).

import { configLabel } from "./configLabels";
import { isConfigList, isConfigObject, type ConfigValue } from "./configValue";
import { fieldText } from "./fieldText";

export function keyMatches(key: string, search: string): boolean {
    const needle = search.toLowerCase();
    return key.toLowerCase().includes(needle) || configLabel(key).toLowerCase().includes(needle);
}

export function children(value: ConfigValue): [string, ConfigValue][] {
    if (isConfigList(value)) return value.map((item, index) => [String(index), item]);
    if (isConfigObject(value)) return value.entries.map(([key, item]) => [key, item]);
    return [];
}

export function entryMatches(key: string, value: ConfigValue, search: string): boolean {
    if (search === "") return true;
    if (keyMatches(key, search)) return true;
    if (isConfigList(value) || isConfigObject(value)) {
        return children(value).some(([childKey, child]) => entryMatches(childKey, child, search));
    }
    return fieldText(value).toLowerCase().includes(search.toLowerCase());
}
