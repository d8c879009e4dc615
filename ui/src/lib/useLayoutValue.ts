// React holder of one layout value. The value is read once when the holder is created; every set
// writes at once and is announced, and changes announced by other holders of the same name are
// taken over when they have the default's type, also those announced while the holder's effects
// were stopped (a hidden page's), once it listens again.

import { useCallback, useEffect, useRef, useState } from "react";
import {
    latestLayoutAnnouncement,
    layoutValueAnnouncedSince,
    readLayoutValue,
    subscribeLayoutValue,
    writeLayoutValue,
    type LayoutPrimitive,
    type LayoutType,
} from "./layoutValues";

export type LayoutUpdate<T> = T | ((current: T) => T);

export function useLayoutValue<D extends LayoutPrimitive>(
    name: string,
    fallback: D,
    legacy?: LayoutType<D>,
): [LayoutType<D>, (update: LayoutUpdate<LayoutType<D>>) => void] {
    type T = LayoutType<D>;
    const [value, setValue] = useState<T>(() => readLayoutValue(name, fallback, legacy));
    // The latest value, so that several updates in one event (or one open menu) add up.
    const latest = useRef(value);
    latest.current = value;
    // The last announcement this holder has heard of (or was created after).
    const heard = useRef(latestLayoutAnnouncement());

    useEffect(
        () => {
            const take = (announced: LayoutPrimitive | undefined) => {
                if (announced !== undefined && typeof announced === typeof fallback) {
                    latest.current = announced as T;
                    setValue(announced as T);
                }
            };
            take(layoutValueAnnouncedSince(name, heard.current));
            const unsubscribe = subscribeLayoutValue(name, take);
            return () => {
                heard.current = latestLayoutAnnouncement();
                unsubscribe();
            };
        },
        // The default only fixes the type, which does not change for a name.
        [name],
    );

    const update = useCallback(
        (next: LayoutUpdate<T>) => {
            const resolved =
                typeof next === "function" ? (next as (current: T) => T)(latest.current) : next;
            latest.current = resolved;
            setValue(resolved);
            writeLayoutValue(name, resolved);
        },
        [name],
    );

    return [value, update];
}
