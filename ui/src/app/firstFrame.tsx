// The frame drawn ahead of time: the page's build renders the page's tree once, as React draws it
// before any reply has come (sidebar, header, the first page's heading and "Looking for Vintage
// Story…"), and writes that markup into index.html's root, so the window paints the frame as soon
// as the page and its style sheet are in, while the script is still being read. The script's
// first render then replaces the markup with the same frame, live. The style sheet is asked for
// before the script: the web view asks in the page's order and the shell answers in turn, so
// the sheet (and with it the first paint) no longer waits behind the larger script.
//
// The one thing of the first frame that depends on the player is the sidebar's collapsed state,
// a layout value in local storage. A small inline script right after the root applies it to the
// markup before anything is painted; the shell allows that script by its hash, as it does every
// inline script of the page's own.
//
// Run by scripts/prerender-first-frame.mjs in Node, at build time only: pure functions of their
// arguments, throwing on a page they can't place the frame in (the build then fails).

import { renderToStaticMarkup } from "react-dom/server";
import { layoutKey } from "../lib/storageKeys";
import { COLLAPSED_FRAME_CLASS, FRAME_CLASS, SIDEBAR_LAYOUT_NAME } from "./frameLayout";
import { PageTree } from "./PageTree";
import { createAppQueryClient } from "./queryClient";

export interface FirstFrame {
    /** Resource hints React hoists out of the tree (the logo's preload), for the page's head. */
    head: string;
    /** The root's markup. */
    root: string;
    /** The inline script that applies the stored collapsed state to the markup. */
    script: string;
}

const HOISTED_LINKS = /^(?:<link\b[^>]*>)*/;
const EMPTY_ROOT = '<div id="root"></div>';

export function storedLayoutScript(): string {
    const key = JSON.stringify(layoutKey(SIDEBAR_LAYOUT_NAME));
    const frame = JSON.stringify(`.${FRAME_CLASS}`);
    const collapsed = JSON.stringify(COLLAPSED_FRAME_CLASS);
    // Read as the layout value is read: only the stored JSON `true` collapses; anything else, or a
    // storage that refuses to be read, leaves the frame as drawn.
    return (
        `try{if(JSON.parse(localStorage.getItem(${key}))===true)` +
        `document.querySelector(${frame}).classList.add(${collapsed})}catch(e){}`
    );
}

export function renderFirstFrame(): FirstFrame {
    const markup = renderToStaticMarkup(<PageTree queryClient={createAppQueryClient()} />);
    const head = HOISTED_LINKS.exec(markup)?.[0] ?? "";
    return { head, root: markup.slice(head.length), script: storedLayoutScript() };
}

const STYLE_SHEET_LINK = /\s*<link rel="stylesheet"[^>]*>/;
const FIRST_SCRIPT = /<script\b/;

/** `html` with its style sheet's link moved before its first script (unchanged if it is already). */
export function styleSheetFirst(html: string): string {
    const link = STYLE_SHEET_LINK.exec(html);
    if (!link) {
        throw new Error("The page has no style sheet link");
    }
    const script = FIRST_SCRIPT.exec(html);
    if (!script || script.index > link.index) {
        return html;
    }
    const without = html.slice(0, link.index) + html.slice(link.index + link[0].length);
    const at = script.index;
    return without.slice(0, at) + link[0].trimStart() + "\n      " + without.slice(at);
}

/** `html` (the built index.html) with the frame in its empty root and its hints in the head. */
export function placeFirstFrame(html: string, frame: FirstFrame): string {
    const rootAt = html.indexOf(EMPTY_ROOT);
    if (rootAt < 0 || html.indexOf(EMPTY_ROOT, rootAt + 1) >= 0) {
        throw new Error(`The page must have exactly one empty root, ${EMPTY_ROOT}`);
    }
    const headEnd = html.indexOf("</head>");
    if (headEnd < 0 || headEnd > rootAt) {
        throw new Error("The page has no head before its root");
    }
    if (frame.script.toLowerCase().includes("</script")) {
        throw new Error("The frame's script would end early");
    }
    return (
        html.slice(0, headEnd) +
        frame.head +
        html.slice(headEnd, rootAt) +
        `<div id="root">${frame.root}</div><script>${frame.script}</script>` +
        html.slice(rootAt + EMPTY_ROOT.length)
    );
}
