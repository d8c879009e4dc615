// Page memory: state a page keeps for the life of the window (search text, scroll position),
// surviving a reload, in session storage as JSON under "tovrin-page:{name}".
//
// The value in memory is the truth for this window; storage is written 150 ms after the last
// write of a name, so typing does not write on every key. Storage failures are ignored.

import { pageKey } from "./storageKeys";

export const PAGE_MEMORY_WRITE_DELAY_MS = 150;

const remembered = new Map<string, unknown>();
const pendingWrites = new Map<string, ReturnType<typeof setTimeout>>();

/** Whether a stored value can stand for the default: same type, and arrays only for arrays. */
function hasSameType(value: unknown, fallback: unknown): boolean {
    if (typeof value !== typeof fallback) {
        return false;
    }
    if (typeof value === "number") {
        return Number.isFinite(value);
    }
    if (typeof value === "object") {
        return (
            value !== null &&
            fallback !== null &&
            Array.isArray(value) === Array.isArray(fallback)
        );
    }
    return true;
}

export function readPageMemory<T>(
    name: string,
    fallback: T,
    check?: (value: unknown) => value is T,
): T {
    if (remembered.has(name)) {
        return remembered.get(name) as T;
    }
    let stored: string | null = null;
    try {
        stored = window.sessionStorage.getItem(pageKey(name));
    } catch {
        return fallback;
    }
    if (stored === null) {
        return fallback;
    }
    let value: unknown;
    try {
        value = JSON.parse(stored);
    } catch {
        return fallback;
    }
    const acceptable = check ? check(value) : hasSameType(value, fallback);
    return acceptable ? (value as T) : fallback;
}

export function writePageMemory<T>(name: string, value: T): void {
    remembered.set(name, value);
    const pending = pendingWrites.get(name);
    if (pending !== undefined) {
        clearTimeout(pending);
    }
    pendingWrites.set(
        name,
        setTimeout(() => {
            pendingWrites.delete(name);
            try {
                window.sessionStorage.setItem(pageKey(name), JSON.stringify(value));
            } catch {
                // The value stays in memory for this window; only a reload would lose it.
            }
        }, PAGE_MEMORY_WRITE_DELAY_MS),
    );
}

/** Forgets the in-memory values and pending writes; for tests that start from a fresh window. */
export function resetPageMemory(): void {
    for (const timer of pendingWrites.values()) {
        clearTimeout(timer);
    }
    pendingWrites.clear();
    remembered.clear();
}
