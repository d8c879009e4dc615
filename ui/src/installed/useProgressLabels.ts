// The progress labels of running updates by mod key, from `update-progress` while the page is
// shown. A label is dropped when its stage shows none, and the labels of a call's keys are
// dropped when the call ends, so an update that ended while the page was hidden leaves no label.

import { useCallback, useState } from "react";
import { eventBindings, type UpdateProgress } from "../bindings";
import { useEventWhileActive } from "../lib/useEventWhileActive";
import { updateProgressLabel } from "../lib/updateProgressLabel";

export function withProgress(labels: ReadonlyMap<string, string>, progress: UpdateProgress): Map<string, string> {
    const next = new Map(labels);
    const label = updateProgressLabel(progress);
    if (label) next.set(progress.key, label);
    else next.delete(progress.key);
    return next;
}

export function withoutLabels(labels: ReadonlyMap<string, string>, drop: (key: string) => boolean): Map<string, string> {
    return new Map([...labels].filter(([key]) => !drop(key)));
}

export function useProgressLabels() {
    const [labels, setLabels] = useState<ReadonlyMap<string, string>>(() => new Map());
    useEventWhileActive(eventBindings.updateProgress, (progress) =>
        setLabels((current) => withProgress(current, progress)),
    );
    const drop = useCallback(
        (shouldDrop: (key: string) => boolean) => setLabels((current) => withoutLabels(current, shouldDrop)),
        [],
    );
    return { labels, drop };
}
