// Orders version texts such as "1.19.8", "v2.0.0-rc.2" or "1.20": the first four runs of decimal
// digits are compared as numbers, a missing run counting as 0. A text without any digit (or no
// text at all) sorts before every text with digits; two such texts are equal.

const COMPARED_RUNS = 4;

function digitRuns(text: string | null | undefined): number[] | null {
    const runs = text?.match(/\d+/g);
    if (!runs) {
        return null;
    }
    return runs.slice(0, COMPARED_RUNS).map(Number);
}

/** Negative when a comes first, positive when b comes first, 0 when they are equal. */
export function compareVersions(a: string | null | undefined, b: string | null | undefined): number {
    const left = digitRuns(a);
    const right = digitRuns(b);
    if (left === null || right === null) {
        return (left === null ? 0 : 1) - (right === null ? 0 : 1);
    }
    for (let index = 0; index < COMPARED_RUNS; index += 1) {
        const difference = (left[index] ?? 0) - (right[index] ?? 0);
        if (difference !== 0) {
            return difference < 0 ? -1 : 1;
        }
    }
    return 0;
}
