// The Mod DB description made safe to render: DOMPurify with the HTML profile only, no form
// controls, frames, media or style sheets, no class or id, and inline styles rebuilt from the
// declarations the web view itself parsed, keeping only layout and text properties (and colours
// only as a readable pair); a picture without a text is marked as decoration. The result of each
// description text is kept, so a re-render costs nothing. Uses its own DOMPurify instance, so its hook touches no other sanitising. Page thread.

import createDOMPurify from "dompurify";

const FORBID_TAGS = ["style", "form", "input", "button", "textarea", "select", "iframe", "video", "audio"];
const FORBID_ATTR = ["class", "id"];

const KEPT_PROPERTIES = new Set([
    "width", "height", "max-width", "max-height", "min-width", "min-height",
    "margin", "margin-top", "margin-right", "margin-bottom", "margin-left",
    "padding", "padding-top", "padding-right", "padding-bottom", "padding-left",
    "text-align", "vertical-align", "float", "clear", "display", "object-fit",
    "font-size", "font-weight", "font-style", "text-decoration", "text-decoration-line", "line-height",
    "border", "border-width", "border-style", "border-color", "border-radius",
    "border-top", "border-right", "border-bottom", "border-left",
    "gap", "flex", "flex-direction", "flex-wrap", "align-items", "justify-content",
    "list-style-type", "white-space", "aspect-ratio",
]);

const KEPT_DISPLAYS = new Set(["block", "inline", "inline-block", "flex", "inline-flex", "none", "list-item"]);
const NO_BACKGROUND = new Set(["initial", "inherit", "unset", "transparent"]);
const UNSAFE_VALUE = /url\s*\(|expression|javascript:/i;
const CLEAR_RGBA = /^rgba\(.*,\s*0(\.0*)?\s*\)$/i;

function isVisibleBackground(value: string): boolean {
    const text = value.trim().toLowerCase();
    return text !== "" && !NO_BACKGROUND.has(text) && !CLEAR_RGBA.test(text);
}

/** The declarations of a parsed inline style that may stay, as "property: value" texts. */
export function keptDeclarations(style: CSSStyleDeclaration): string[] {
    const colourPair =
        style.getPropertyValue("color").trim() !== "" && isVisibleBackground(style.getPropertyValue("background-color"));
    const kept: string[] = [];
    for (let index = 0; index < style.length; index += 1) {
        const property = style.item(index);
        const value = style.getPropertyValue(property).trim();
        if (value === "" || UNSAFE_VALUE.test(value)) continue;
        if (property === "display" && !KEPT_DISPLAYS.has(value.toLowerCase())) continue;
        const allowed =
            KEPT_PROPERTIES.has(property) || ((property === "color" || property === "background-color") && colourPair);
        if (allowed) kept.push(`${property}: ${value}`);
    }
    return kept;
}

function rebuildStyle(node: Element): void {
    if (!(node instanceof HTMLElement) || !node.hasAttribute("style")) return;
    const kept = keptDeclarations(node.style);
    if (kept.length === 0) node.removeAttribute("style");
    else node.setAttribute("style", kept.join("; "));
}

/**
 * A picture of the description without a text of its own is taken as decoration: assistive
 * technology passes it by instead of reading out its address.
 */
function markUntitledPicture(node: Element): void {
    if (node.tagName === "IMG" && !node.hasAttribute("alt")) node.setAttribute("alt", "");
}

let purifier: ReturnType<typeof createDOMPurify> | null = null;

function descriptionPurifier() {
    if (!purifier) {
        purifier = createDOMPurify(window);
        purifier.addHook("afterSanitizeAttributes", (node) => {
            rebuildStyle(node);
            markUntitledPicture(node);
        });
    }
    return purifier;
}

const sanitised = new Map<string, string>();
const KEPT_RESULTS = 64;

export function sanitizeDescription(html: string): string {
    const known = sanitised.get(html);
    if (known !== undefined) return known;
    const clean = descriptionPurifier().sanitize(html, {
        USE_PROFILES: { html: true },
        FORBID_TAGS,
        FORBID_ATTR,
    });
    if (sanitised.size >= KEPT_RESULTS) sanitised.delete(sanitised.keys().next().value!);
    sanitised.set(html, clean);
    return clean;
}

/** Whether a description link may go to the browser: only http and https addresses. */
export function isWebLink(href: string | null): href is string {
    return href !== null && /^https?:\/\//i.test(href);
}
