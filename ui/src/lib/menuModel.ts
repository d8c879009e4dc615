// The items of the own context menus and how keyboard focus moves between them.

export interface MenuItem {
    label: string;
    /** What choosing the item does; a failure is shown as an error toast. */
    run: () => void | Promise<void>;
    disabled?: boolean;
    /** Drawn as a destructive item. */
    danger?: boolean;
    /** Makes it a check item, checked or not. */
    checked?: boolean;
    /** The menu stays open after the item is chosen. */
    keepOpen?: boolean;
}

/** A group as pages write it: absent items (null, undefined, false) are left out. */
export type MenuGroupInput = ReadonlyArray<MenuItem | null | undefined | false>;

/** Leaves out absent items and drops the groups that end up empty. */
export function normalizeMenuGroups(groups: ReadonlyArray<MenuGroupInput>): MenuItem[][] {
    return groups
        .map((group) => group.filter((item): item is MenuItem => Boolean(item)))
        .filter((group) => group.length > 0);
}

/** Index of the first enabled item, or -1 when none is enabled. */
export function firstEnabledIndex(items: readonly MenuItem[]): number {
    return items.findIndex((item) => !item.disabled);
}

/** Index of the last enabled item, or -1 when none is enabled. */
export function lastEnabledIndex(items: readonly MenuItem[]): number {
    for (let index = items.length - 1; index >= 0; index -= 1) {
        if (!items[index]!.disabled) {
            return index;
        }
    }
    return -1;
}

/**
 * The next enabled item from `current` in `step` direction (1 down, -1 up), wrapping around;
 * from -1 (nothing focused) down starts at the first item. -1 when no item is enabled.
 */
export function nextEnabledIndex(items: readonly MenuItem[], current: number, step: 1 | -1): number {
    const count = items.length;
    if (count === 0) {
        return -1;
    }
    let index = current < 0 ? (step === 1 ? -1 : count) : current;
    for (let tries = 0; tries < count; tries += 1) {
        index = (index + step + count) % count;
        if (!items[index]!.disabled) {
            return index;
        }
    }
    return -1;
}
