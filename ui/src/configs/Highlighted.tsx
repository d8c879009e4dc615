// A text with the parts that match the search marked.

import type { ReactNode } from "react";

export function Highlighted({ text, search }: { text: string; search: string }) {
    const needle = search.toLowerCase();
    if (needle === "") return <>{text}</>;
    const parts: ReactNode[] = [];
    const lower = text.toLowerCase();
    let from = 0;
    for (let at = lower.indexOf(needle); at >= 0; at = lower.indexOf(needle, from)) {
        if (at > from) parts.push(text.slice(from, at));
        parts.push(<mark key={at}>{text.slice(at, at + needle.length)}</mark>);
        from = at + needle.length;
    }
    if (from < text.length) parts.push(text.slice(from));
    return <>{parts}</>;
}
