// Every key the front end keeps in the web view's storage, in one place.
//
// Layout values live in local storage under "tovrin-layout:{name}" (kept across restarts); page
// memory lives in session storage under "tovrin-page:{name}" (kept for the life of the window,
// surviving a reload); the modlist builder's draft lives in local storage under "tovrin-builder".
// All values are stored as JSON.

export const LAYOUT_KEY_PREFIX = "tovrin-layout:";
export const PAGE_KEY_PREFIX = "tovrin-page:";
export const BUILDER_DRAFT_KEY = "tovrin-builder";

/** Window event that tells every holder of a layout value about a change; detail: key and value. */
export const LAYOUT_CHANGE_EVENT = "tovrin-layout-change";

export function layoutKey(name: string): string {
    return LAYOUT_KEY_PREFIX + name;
}

export function pageKey(name: string): string {
    return PAGE_KEY_PREFIX + name;
}

/** The stored text of a column layout with no widths and no hidden columns. */
export const EMPTY_COLUMN_LAYOUT = '{"widths":{},"hidden":[]}';

/** The layout values in use, with their defaults (the default also fixes the stored type). */
export const LAYOUT_DEFAULTS = {
    sidebar: false,
    "installed-columns": EMPTY_COLUMN_LAYOUT,
    "installed-row-size": "medium",
    "installed-mods": 320,
    "browse-builder": 0,
    "builder-columns": EMPTY_COLUMN_LAYOUT,
    "builder-row-size": "small",
    modlists: 0,
    "modlist-recent-picks": "[]",
    "modlist-quick-switch": "review",
    "modlist-quick-switch-configs": "keep-configs",
    "modlist-show-server-commands": false,
    "modlist-mods-columns": EMPTY_COLUMN_LAYOUT,
    "modlist-mods-row-size": "small",
    "modlist-mods-sort": "",
    "modlists-saved-collapsed": false,
    "modlists-backups-collapsed": true,
    "modlists-community-collapsed": false,
    worlds: 0,
    "config-files": 260,
} as const;

export type LayoutName = keyof typeof LAYOUT_DEFAULTS;

/** The names of page memory in use. */
export const PAGE_MEMORY_NAMES = [
    "browse-text",
    "browse-query",
    "browse-game-version",
    "browse-scroll",
    "builder-scroll",
] as const;

export type PageMemoryName = (typeof PAGE_MEMORY_NAMES)[number];
