// The table's selection: a set of mod keys and the anchor of shift-clicks. Keys stay selected
// while a filter or search hides their rows, so actions on the selection reach them too.

export interface Selection {
    keys: ReadonlySet<string>;
    anchor: string | null;
}

export const NO_SELECTION: Selection = { keys: new Set(), anchor: null };

export interface ClickModifiers {
    /** Ctrl, or Cmd on macOS. */
    toggle: boolean;
    range: boolean;
}

/** The selection after a click on `key`, with `shown` the keys of the shown rows in order. */
export function clickSelection(
    selection: Selection,
    key: string,
    shown: readonly string[],
    { toggle, range }: ClickModifiers,
): Selection {
    const anchorAt = selection.anchor === null ? -1 : shown.indexOf(selection.anchor);
    const at = shown.indexOf(key);
    if (range && anchorAt >= 0 && at >= 0) {
        const [from, to] = anchorAt <= at ? [anchorAt, at] : [at, anchorAt];
        const keys = new Set(toggle ? selection.keys : []);
        for (const rangeKey of shown.slice(from, to + 1)) keys.add(rangeKey);
        return { keys, anchor: selection.anchor };
    }
    if (toggle) {
        const keys = new Set(selection.keys);
        if (keys.has(key)) keys.delete(key);
        else keys.add(key);
        return { keys, anchor: key };
    }
    return { keys: new Set([key]), anchor: key };
}

/** A right-click keeps a selection that holds the row, else selects the row alone. */
export function contextSelection(selection: Selection, key: string): Selection {
    return selection.keys.has(key) ? selection : { keys: new Set([key]), anchor: key };
}

export function selectAll(shown: readonly string[], anchor: string | null): Selection {
    return { keys: new Set(shown), anchor };
}
