// The six pages of the frame, in sidebar order: the first five form the top group, Settings sits
// in the bottom group. A page's title is its sidebar label, its tooltip and its heading.

import type { IconName } from "../lib/iconNames";

export const PAGE_KEYS = ["mods", "modlists", "worlds", "browse", "configs", "settings"] as const;

export type PageKey = (typeof PAGE_KEYS)[number];

export interface PageEntry {
    key: PageKey;
    title: string;
    icon: IconName;
}

export const PAGES: Readonly<Record<PageKey, PageEntry>> = {
    mods: { key: "mods", title: "Installed mods", icon: "library" },
    modlists: { key: "modlists", title: "Modlists", icon: "lists" },
    worlds: { key: "worlds", title: "Worlds", icon: "globe" },
    browse: { key: "browse", title: "Browse the Mod DB", icon: "compass" },
    configs: { key: "configs", title: "Mod configs", icon: "config" },
    settings: { key: "settings", title: "Settings", icon: "settings" },
};

/** The pages of the sidebar's top group. */
export const TOP_PAGES: readonly PageKey[] = ["mods", "modlists", "worlds", "browse", "configs"];

/** The pages that need the data folder; without it they are not created at all. */
export function needsDataFolder(page: PageKey): boolean {
    return page !== "settings";
}

export const FIRST_PAGE: PageKey = "mods";
