import { describe, expect, it } from "vitest";
import { asSentence, countedWord, gameVersionRange } from "./words";

describe("countedWord", () => {
    it.each([
        [0, "mod", undefined, "0 mods"],
        [1, "mod", undefined, "1 mod"],
        [2, "mod", undefined, "2 mods"],
        [1, "entry", "entries", "1 entry"],
        [3, "entry", "entries", "3 entries"],
    ])("%i %s", (count, word, plural, text) => {
        expect(countedWord(count, word, plural)).toBe(text);
    });
});

describe("gameVersionRange", () => {
    it.each([
        [[], ""],
        [["1.20.0"], "1.20.0"],
        [["1.19.8", "1.20.0", "1.20.1"], "1.19.8, 1.20.0, 1.20.1"],
        [["1.19.8", "1.20.0", "1.20.1", "1.20.3"], "1.19.8 – 1.20.3"],
    ])("%j reads %s", (versions, text) => {
        expect(gameVersionRange(versions)).toBe(text);
    });
});

describe("asSentence", () => {
    it.each([
        ["Not valid JSON: unexpected end at line 3 column 1", "Not valid JSON: unexpected end at line 3 column 1."],
        ["Already ends.", "Already ends."],
        ["Is it? ", "Is it?"],
        ['He said "stop."', 'He said "stop."'],
        ["Waiting…", "Waiting…"],
        ["", ""],
    ])("%j", (text, sentence) => {
        expect(asSentence(text)).toBe(sentence);
    });
});
