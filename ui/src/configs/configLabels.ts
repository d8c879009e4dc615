// Readable labels of config keys: maxPlayerCount is shown as "Max player count".

// A run of capitals before a capitalised word, a capitalised or lower-case word, a run of
// capitals, a run of digits, or a run of other symbols.
const WORD = /[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|\d+|[^\sA-Za-z\d]+/g;

export function configLabel(key: string): string {
    const words = key.replace(/[_.-]+/g, " ").match(WORD) ?? [];
    const shaped = words.map((word) => (word.length > 1 && /^[A-Z]+$/.test(word) ? word : word.toLowerCase()));
    if (shaped.length === 0) return key;
    shaped[0] = shaped[0]!.charAt(0).toUpperCase() + shaped[0]!.slice(1);
    return shaped.join(" ");
}
