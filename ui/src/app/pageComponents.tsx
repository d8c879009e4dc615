// The page components of the window, one per page of the sidebar.

import { ModBrowserPage } from "../browse/ModBrowserPage";
import { ModConfigsPage } from "../configs/ModConfigsPage";
import { InstalledModsPage } from "../installed/InstalledModsPage";
import { ModlistsPage } from "../modlists/ModlistsPage";
import { SettingsPage } from "../settings/SettingsPage";
import { WorldsPage } from "../worlds/WorldsPage";
import type { PageComponents } from "./pageProps";

export const PAGE_COMPONENTS: PageComponents = {
    mods: InstalledModsPage,
    modlists: ModlistsPage,
    worlds: WorldsPage,
    browse: ModBrowserPage,
    configs: ModConfigsPage,
    settings: SettingsPage,
};
