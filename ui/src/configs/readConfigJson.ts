// Reads JSON text into the config value model. Errors name what was expected and where, as
// "{message} at position {index}".

import {
    configNumber,
    configObject,
    isJsonNumberText,
    type ConfigEntry,
    type ConfigValue,
} from "./configValue";

export type ReadResult = { ok: true; value: ConfigValue } | { ok: false; error: string };

class ReadError extends Error {}

const WHITE_SPACE = new Set([" ", "\t", "\n", "\r"]);
const NUMBER_START = /[-0-9]/;
const NUMBER_CHARACTER = /[0-9.eE+-]/;

class Reader {
    at = 0;
    constructor(readonly text: string) {}

    fail(message: string, at = this.at): never {
        throw new ReadError(`${message} at position ${at}`);
    }

    skipBlanks(): void {
        while (this.at < this.text.length && WHITE_SPACE.has(this.text[this.at]!)) this.at += 1;
    }

    value(): ConfigValue {
        this.skipBlanks();
        const char = this.text[this.at];
        if (char === "{") return this.object();
        if (char === "[") return this.list();
        if (char === '"') return this.string();
        for (const [word, value] of [["true", true], ["false", false], ["null", null]] as const) {
            if (this.text.startsWith(word, this.at)) {
                this.at += word.length;
                return value;
            }
        }
        if (char !== undefined && NUMBER_START.test(char)) return this.number();
        return this.fail("Unexpected token");
    }

    number(): ConfigValue {
        const start = this.at;
        this.at += 1;
        while (this.at < this.text.length && NUMBER_CHARACTER.test(this.text[this.at]!)) this.at += 1;
        const text = this.text.slice(start, this.at);
        if (!isJsonNumberText(text)) this.fail("Unexpected token", start);
        return configNumber(text);
    }

    string(): string {
        const start = this.at;
        let end = start + 1;
        while (end < this.text.length && this.text[end] !== '"') {
            end += this.text[end] === "\\" ? 2 : 1;
        }
        if (end >= this.text.length) this.fail("Unterminated string", start);
        this.at = end + 1;
        try {
            return JSON.parse(this.text.slice(start, end + 1)) as string;
        } catch {
            return this.fail("Unexpected token", start);
        }
    }

    object(): ConfigValue {
        this.at += 1;
        const entries: ConfigEntry[] = [];
        const places = new Map<string, number>();
        this.skipBlanks();
        if (this.text[this.at] === "}") {
            this.at += 1;
            return configObject(entries);
        }
        for (;;) {
            this.skipBlanks();
            if (this.text[this.at] !== '"') this.fail("Expected a key");
            const key = this.string();
            this.skipBlanks();
            if (this.text[this.at] !== ":") this.fail("Expected :");
            this.at += 1;
            const value = this.value();
            const place = places.get(key);
            if (place === undefined) {
                places.set(key, entries.length);
                entries.push([key, value]);
            } else {
                entries[place] = [key, value];
            }
            this.skipBlanks();
            const next = this.text[this.at];
            this.at += 1;
            if (next === "}") return configObject(entries);
            if (next !== ",") this.fail("Expected , or }", this.at - 1);
        }
    }

    list(): ConfigValue {
        this.at += 1;
        const items: ConfigValue[] = [];
        this.skipBlanks();
        if (this.text[this.at] === "]") {
            this.at += 1;
            return items;
        }
        for (;;) {
            items.push(this.value());
            this.skipBlanks();
            const next = this.text[this.at];
            this.at += 1;
            if (next === "]") return items;
            if (next !== ",") this.fail("Expected , or ]", this.at - 1);
        }
    }
}

export function readConfigJson(text: string): ReadResult {
    const reader = new Reader(text);
    try {
        const value = reader.value();
        reader.skipBlanks();
        if (reader.at < text.length) reader.fail("Unexpected text after the end");
        return { ok: true, value };
    } catch (failure) {
        if (failure instanceof ReadError) return { ok: false, error: failure.message };
        throw failure;
    }
}
