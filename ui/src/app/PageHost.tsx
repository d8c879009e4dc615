// Hosts the pages once the environment is known. A page is created on its first visit and kept
// from then on; a page that is not current is hidden with its state, and its effects (event
// subscriptions, timers, key handlers) stop until it is shown again. Without the data folder the
// data pages are not created at all (what they held is gone) and every page but Settings shows
// the "Data folder not found" block instead. A page whose chunk is still loading shows nothing
// for that moment, with the frame and its heading in place; once the pages are up, every lazy
// page and dialog is warmed in idle time, so a later first visit draws at once.

import { Activity, Suspense, useEffect, type ReactNode } from "react";
import { warmWhenIdle } from "../lib/lazyComponent";
import type { DetectedEnvironment } from "./commands";
import type { FrameState } from "./frameState";
import type { ConfigFocusRequest, PageComponents } from "./pageProps";
import { needsDataFolder, PAGE_KEYS, type PageKey } from "./pages";

export interface PageCallbacks {
    select: (page: PageKey) => void;
    editConfig: (modId: string) => void;
    droppedPathTaken: () => void;
}

export interface PageHostProps {
    environment: DetectedEnvironment;
    frame: FrameState;
    pages: PageComponents;
    callbacks: PageCallbacks;
}

function DataFolderMissing({ onOpenSettings }: { onOpenSettings: () => void }) {
    return (
        <div className="environment-block">
            <h2>Data folder not found</h2>
            <p>Set your Vintage Story data folder in Settings.</p>
            <button type="button" className="button button--primary" onClick={onOpenSettings}>
                Open Settings
            </button>
        </div>
    );
}

function renderPage(
    page: PageKey,
    { environment, frame, pages, callbacks }: PageHostProps,
    enabled: boolean,
    configFocus: ConfigFocusRequest | null,
): ReactNode {
    const os = environment.os;
    switch (page) {
        case "mods":
            return (
                <pages.mods
                    os={os}
                    enabled={enabled}
                    onEditConfig={callbacks.editConfig}
                    onBrowse={() => callbacks.select("browse")}
                />
            );
        case "modlists":
            return (
                <pages.modlists
                    os={os}
                    offlineMode={environment.settings.offlineMode}
                    droppedPath={frame.droppedPath}
                    onDroppedPathTaken={callbacks.droppedPathTaken}
                />
            );
        case "worlds":
            return <pages.worlds os={os} enabled={enabled} />;
        case "browse":
            return <pages.browse enabled={enabled} />;
        case "configs":
            return <pages.configs enabled={enabled} focusRequest={configFocus} />;
        case "settings":
            return <pages.settings environment={environment} />;
    }
}

export function PageHost(props: PageHostProps) {
    const { environment, frame, callbacks } = props;
    const dataFolderExists = environment.dataDir?.exists === true;
    useEffect(warmWhenIdle, []);
    const hosted = PAGE_KEYS.filter(
        (page) => frame.visited.has(page) && (dataFolderExists || !needsDataFolder(page)),
    );
    return (
        <>
            {!dataFolderExists && needsDataFolder(frame.current) ? (
                <DataFolderMissing onOpenSettings={() => callbacks.select("settings")} />
            ) : null}
            {hosted.map((page) => (
                <Activity key={page} mode={page === frame.current ? "visible" : "hidden"}>
                    <div className="page" data-page={page}>
                        <Suspense fallback={null}>
                            {renderPage(page, props, dataFolderExists, frame.configFocus)}
                        </Suspense>
                    </div>
                </Activity>
            ))}
        </>
    );
}
