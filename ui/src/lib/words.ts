// Counted wording and short lists of game versions.

/** "1 mod", "3 mods", or with an explicit plural form "2 entries". */
export function countedWord(count: number, word: string, plural?: string): string {
    return `${count} ${count === 1 ? word : (plural ?? `${word}s`)}`;
}

/** Up to three versions joined by ", "; more as the first and the last joined by " – ". */
export function gameVersionRange(versions: readonly string[]): string {
    if (versions.length <= 3) {
        return versions.join(", ");
    }
    return `${versions[0]} – ${versions[versions.length - 1]}`;
}

/** The text as a finished sentence: a full stop added unless it already ends as one does. */
export function asSentence(text: string): string {
    const trimmed = text.trimEnd();
    return /[.!?…]["')\]]?$/.test(trimmed) || trimmed === "" ? trimmed : `${trimmed}.`;
}
