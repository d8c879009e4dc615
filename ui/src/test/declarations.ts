// Reads the generated bindings file itself, so the declaration tests see the back end's records
// as the page receives them: the top-level keys of a type in order with their types, and the
// variants of an enumeration.

import { readFileSync } from "node:fs";
import { join } from "node:path";

const source = readFileSync(join(process.cwd(), "src/bindings.ts"), "utf8");

/** The keys of `export type name = { … }` with their types ("key?" when optional), comments left out. */
export function declaredFields(name: string): [string, string][] {
    const start = source.indexOf(`export type ${name} = {\n`);
    if (start < 0) throw new Error(`no declaration of ${name}`);
    const end = source.indexOf("\n};", start);
    return source
        .slice(start, end)
        .split("\n")
        .map((line) => /^ {4}(\w+)(\??): (.*);$/.exec(line))
        .filter((match): match is RegExpExecArray => match !== null)
        .map((match) => [match[1]! + match[2]!, match[3]!]);
}

export function declaredVariants(name: string): string[] {
    const start = source.indexOf(`export type ${name} =`);
    if (start < 0) throw new Error(`no declaration of ${name}`);
    const end = source.indexOf("\n\n", start);
    return [...source.slice(start, end).matchAll(/"(\w+)"/g)].map((match) => match[1]!);
}
