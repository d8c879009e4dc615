// The page components of the window, one per page of the sidebar. The page the window starts on
// is part of the first script, so it draws with the frame; every other page is a chunk of its own,
// loaded when first shown and warmed in idle time after the first content.

import { InstalledModsPage } from "../installed/InstalledModsPage";
import { lazyComponent } from "../lib/lazyComponent";
import type { PageComponents } from "./pageProps";

export const PAGE_COMPONENTS: PageComponents = {
    mods: InstalledModsPage,
    modlists: lazyComponent(() => import("../modlists/ModlistsPage").then((m) => m.ModlistsPage)),
    worlds: lazyComponent(() => import("../worlds/WorldsPage").then((m) => m.WorldsPage)),
    browse: lazyComponent(() => import("../browse/ModBrowserPage").then((m) => m.ModBrowserPage)),
    configs: lazyComponent(() => import("../configs/ModConfigsPage").then((m) => m.ModConfigsPage)),
    settings: lazyComponent(() => import("../settings/SettingsPage").then((m) => m.SettingsPage)),
};
