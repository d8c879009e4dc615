// The mod's description, rendered only after sanitising. Its links never navigate the window:
// a click, a middle click or a keyboard activation on or inside a link is stopped, and only an
// http or https address goes to the default browser. A `target` opens nothing either.

import { useMemo, type MouseEvent } from "react";
import { openLink } from "./browseQueries";
import { isWebLink, sanitizeDescription } from "./sanitizeDescription";

function followLink(event: MouseEvent<HTMLDivElement>): void {
    const link = (event.target as Element | null)?.closest?.("a");
    if (!link) return;
    event.preventDefault();
    const href = link.getAttribute("href");
    if (isWebLink(href)) void openLink(href);
}

export function DescriptionBody({ html }: { html: string }) {
    const clean = useMemo(() => sanitizeDescription(html), [html]);
    return (
        <div
            className="mod-window__description"
            onClick={followLink}
            onAuxClick={(event) => {
                if (event.button === 1) followLink(event);
                else if ((event.target as Element | null)?.closest?.("a")) event.preventDefault();
            }}
            dangerouslySetInnerHTML={{ __html: clean }}
        />
    );
}
