// Layout values: small choices of the window (a pane width, a collapsed section, a row size) kept
// in local storage as JSON under "tovrin-layout:{name}".
//
// Reading never fails: anything that is not a readable value of the default's type reads as the
// default. Writing never fails either (a full or refused storage is ignored); every write is
// announced on the window so that all holders of the same name stay alike.

import { LAYOUT_CHANGE_EVENT, layoutKey } from "./storageKeys";

export type LayoutPrimitive = boolean | number | string;

/** The stored type of a default: `false` stands for every boolean, `320` for every number. */
export type LayoutType<T extends LayoutPrimitive> = T extends boolean
    ? boolean
    : T extends number
      ? number
      : string;

export interface LayoutChangeDetail {
    key: string;
    value: LayoutPrimitive;
}

/**
 * Turns the stored text into a value. A value equal to `legacy` (what an older version stored for
 * "automatic") reads as the default; so does a value of another type, a non-finite number,
 * unreadable JSON or no stored text at all.
 */
export function parseLayoutValue<T extends LayoutPrimitive>(
    stored: string | null,
    fallback: T,
    legacy?: LayoutType<T>,
): LayoutType<T> {
    const fallbackValue = fallback as unknown as LayoutType<T>;
    if (stored === null) {
        return fallbackValue;
    }
    let value: unknown;
    try {
        value = JSON.parse(stored);
    } catch {
        return fallbackValue;
    }
    if (legacy !== undefined && value === legacy) {
        return fallbackValue;
    }
    if (typeof value !== typeof fallback) {
        return fallbackValue;
    }
    if (typeof value === "number" && !Number.isFinite(value)) {
        return fallbackValue;
    }
    return value as LayoutType<T>;
}

export function readLayoutValue<T extends LayoutPrimitive>(
    name: string,
    fallback: T,
    legacy?: LayoutType<T>,
): LayoutType<T> {
    let stored: string | null = null;
    try {
        stored = window.localStorage.getItem(layoutKey(name));
    } catch {
        // Storage refused (private mode, policy): the default stands.
    }
    return parseLayoutValue(stored, fallback, legacy);
}

/**
 * Every announcement is numbered and the last one of each key kept, so that a holder that was not
 * listening for a while (its page hidden, its effects stopped) can take what it missed.
 */
let announcements = 0;
const lastAnnounced = new Map<string, { serial: number; value: LayoutPrimitive }>();

/** The number of the latest announcement in this window (0 before the first). */
export function latestLayoutAnnouncement(): number {
    return announcements;
}

/** The value last announced for `name` after announcement number `serial`, if any. */
export function layoutValueAnnouncedSince(name: string, serial: number): LayoutPrimitive | undefined {
    const last = lastAnnounced.get(layoutKey(name));
    return last && last.serial > serial ? last.value : undefined;
}

/** Stores the value and tells the other holders of the same name in this window. */
export function writeLayoutValue(name: string, value: LayoutPrimitive): void {
    const key = layoutKey(name);
    announcements += 1;
    lastAnnounced.set(key, { serial: announcements, value });
    try {
        window.localStorage.setItem(key, JSON.stringify(value));
    } catch {
        // A full or refused storage loses only this preference.
    }
    const detail: LayoutChangeDetail = { key, value };
    window.dispatchEvent(new CustomEvent<LayoutChangeDetail>(LAYOUT_CHANGE_EVENT, { detail }));
}

/** Subscribes to changes of one layout value made anywhere in this window. */
export function subscribeLayoutValue(
    name: string,
    onChange: (value: LayoutPrimitive) => void,
): () => void {
    const key = layoutKey(name);
    const listener = (event: Event) => {
        const detail = (event as CustomEvent<LayoutChangeDetail>).detail;
        if (detail && detail.key === key) {
            onChange(detail.value);
        }
    };
    window.addEventListener(LAYOUT_CHANGE_EVENT, listener);
    return () => window.removeEventListener(LAYOUT_CHANGE_EVENT, listener);
}
