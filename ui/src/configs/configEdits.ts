// Changes to a config tree by path: reading and replacing the value at a path, removing an item
// or key, adding a list item shaped like the last one, and counting the differences between two
// trees. A path is the list of keys (objects) and indexes (lists) from the root.

import {
    configNumber,
    configObject,
    isConfigList,
    isConfigNumber,
    isConfigObject,
    type ConfigValue,
} from "./configValue";
import { sameConfigValue } from "./writeConfigJson";

export type ConfigPath = readonly (string | number)[];

export function valueAt(root: ConfigValue | undefined, path: ConfigPath): ConfigValue | undefined {
    let value = root;
    for (const step of path) {
        if (value === undefined) return undefined;
        if (isConfigList(value) && typeof step === "number") value = value[step];
        else if (isConfigObject(value) && typeof step === "string") value = value.entries.find(([key]) => key === step)?.[1];
        else return undefined;
    }
    return value;
}

/** The tree with `change` applied to the value at `path` (undefined removes it). */
function changedAt(
    root: ConfigValue,
    path: ConfigPath,
    change: (value: ConfigValue) => ConfigValue | undefined,
): ConfigValue {
    if (path.length === 0) return change(root) ?? null;
    const [step, ...rest] = path;
    const apply = (child: ConfigValue) => (rest.length === 0 ? change(child) : changedAt(child, rest, change));
    if (isConfigList(root) && typeof step === "number") {
        const items: ConfigValue[] = [];
        root.forEach((item, index) => {
            const next = index === step ? apply(item) : item;
            if (next !== undefined) items.push(next);
        });
        return items;
    }
    if (isConfigObject(root) && typeof step === "string") {
        const entries = root.entries.flatMap(([key, item]) => {
            if (key !== step) return [[key, item] as const];
            const next = apply(item);
            return next === undefined ? [] : [[key, next] as const];
        });
        return configObject(entries);
    }
    return root;
}

export function withValueAt(root: ConfigValue, path: ConfigPath, value: ConfigValue): ConfigValue {
    return changedAt(root, path, () => value);
}

export function withoutValueAt(root: ConfigValue, path: ConfigPath): ConfigValue {
    return changedAt(root, path, () => undefined);
}

/** An empty value of the same shape: objects keep their keys with emptied values. */
export function emptiedLike(value: ConfigValue): ConfigValue {
    if (value === null) return null;
    if (typeof value === "boolean") return false;
    if (typeof value === "string") return "";
    if (isConfigNumber(value)) return configNumber("0");
    if (isConfigList(value)) return [];
    if (isConfigObject(value)) return configObject(value.entries.map(([key, item]) => [key, emptiedLike(item)]));
    return null;
}

/** "Add item": a new item shaped like the last one, or an empty string in an empty list. */
export function withItemAdded(root: ConfigValue, path: ConfigPath): ConfigValue {
    return changedAt(root, path, (list) => {
        if (!isConfigList(list)) return list;
        const last = list[list.length - 1];
        return [...list, last === undefined ? "" : emptiedLike(last)];
    });
}

/** Each changed leaf, each added or removed key or item counts one. */
export function countChanges(current: ConfigValue | undefined, loaded: ConfigValue | undefined): number {
    if (current === undefined || loaded === undefined) return current === loaded ? 0 : 1;
    if (isConfigList(current) && isConfigList(loaded)) {
        let count = Math.abs(current.length - loaded.length);
        for (let index = 0; index < Math.min(current.length, loaded.length); index += 1) {
            count += countChanges(current[index], loaded[index]);
        }
        return count;
    }
    if (isConfigObject(current) && isConfigObject(loaded)) {
        const keys = new Set([...current.entries, ...loaded.entries].map(([key]) => key));
        let count = 0;
        for (const key of keys) count += countChanges(valueAt(current, [key]), valueAt(loaded, [key]));
        return count;
    }
    return sameConfigValue(current, loaded) ? 0 : 1;
}
