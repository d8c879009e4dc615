// The page components of the window. A page that is not built yet shows a plain notice in its
// place, with no data of its own.

import { ModBrowserPage } from "../browse/ModBrowserPage";
import { ModConfigsPage } from "../configs/ModConfigsPage";
import { InstalledModsPage } from "../installed/InstalledModsPage";
import { ModlistsPage } from "../modlists/ModlistsPage";
import type { PageComponents } from "./pageProps";

function PageNotBuilt() {
    return (
        <div className="page-not-built">
            <p>This page is not built yet.</p>
        </div>
    );
}

export const PAGE_COMPONENTS: PageComponents = {
    mods: InstalledModsPage,
    modlists: ModlistsPage,
    worlds: PageNotBuilt,
    browse: ModBrowserPage,
    configs: ModConfigsPage,
    settings: PageNotBuilt,
};
