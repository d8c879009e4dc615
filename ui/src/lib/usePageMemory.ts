// React holder of one page-memory value: read when the holder is created, written on every set.

import { useCallback, useState } from "react";
import { readPageMemory, writePageMemory } from "./pageMemory";

export function usePageMemory<T>(
    name: string,
    fallback: T,
    check?: (value: unknown) => value is T,
): [T, (value: T) => void] {
    const [value, setValue] = useState<T>(() => readPageMemory(name, fallback, check));
    const update = useCallback(
        (next: T) => {
            setValue(next);
            writePageMemory(name, next);
        },
        [name],
    );
    return [value, update];
}
