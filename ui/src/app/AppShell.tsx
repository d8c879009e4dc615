// The window's frame: sidebar, header and page area, and outside them the help dialog, the
// launch events' listener with its dialog, the play-session prompt and the toasts. It reads the
// environment, the manager's version and the offered update, keeps the document's theme in step
// with the settings, turns dropped modlist files into a visit to the Modlists page, keeps the
// sidebar's collapsed state as a layout value, and marks the installed mods stale whenever they
// change on disk, whichever page is shown.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useReducer } from "react";
import { PlaySessionPrompt } from "../community/PlaySessionPrompt";
import { ToastView } from "../controls/ToastView";
import { HelpDialog } from "./lazyDialogs";
import { LaunchDialog } from "../launch/LaunchDialog";
import { LaunchListener } from "../launch/LaunchListener";
import { useLayoutValue } from "../lib/useLayoutValue";
import { listenForModlistDrops } from "./fileDrop";
import { frameClassName, SIDEBAR_LAYOUT_NAME } from "./frameLayout";
import { frameReducer, INITIAL_FRAME_STATE } from "./frameState";
import { AppHeader } from "./AppHeader";
import { useLaunchInProgress } from "./launchActivity";
import { useManagerUpdateNotice } from "./managerUpdateNotice";
import { listenForModChanges } from "./modsChanged";
import { PAGE_COMPONENTS } from "./pageComponents";
import type { PageComponents } from "./pageProps";
import { PageArea } from "./PageArea";
import type { PageCallbacks } from "./PageHost";
import type { PageKey } from "./pages";
import { appInfoQuery, environmentQuery, managerUpdateQuery } from "./shellQueries";
import { Sidebar } from "./Sidebar";
import { useDocumentTheme } from "./theme";
// The look of every text box, choice, check box, radio and progress bar, whichever page draws it.
import "../controls/fields.css";
import "../controls/checks.css";
import "../controls/progress.css";
import "./frame.css";

export interface AppShellProps {
    /** The page components; the window's own unless a test gives others. */
    pages?: PageComponents;
}

export function AppShell({ pages = PAGE_COMPONENTS }: AppShellProps) {
    const environment = useQuery(environmentQuery());
    const appInfo = useQuery(appInfoQuery());
    const managerUpdate = useQuery(managerUpdateQuery());
    const [frame, dispatch] = useReducer(frameReducer, INITIAL_FRAME_STATE);
    const [collapsed, setCollapsed] = useLayoutValue(SIDEBAR_LAYOUT_NAME, false);
    const launchInProgress = useLaunchInProgress();
    const client = useQueryClient();

    const settings = environment.data?.settings;
    useDocumentTheme(settings?.theme, settings?.customPalette);
    useManagerUpdateNotice(managerUpdate.data);
    useEffect(() => listenForModlistDrops((path) => dispatch({ type: "fileDropped", path })), []);
    useEffect(() => listenForModChanges(client), [client]);

    const select = useCallback((page: PageKey) => dispatch({ type: "select", page }), []);
    const openSettings = useCallback(() => select("settings"), [select]);
    const showMods = useCallback(() => select("mods"), [select]);
    const callbacks = useMemo<PageCallbacks>(
        () => ({
            select,
            editConfig: (modId) => dispatch({ type: "editConfig", modId }),
            droppedPathTaken: () => dispatch({ type: "droppedPathTaken" }),
        }),
        [select],
    );

    return (
        <>
            <div className={frameClassName(collapsed)}>
                <Sidebar
                    current={frame.current}
                    inert={launchInProgress}
                    onSelect={select}
                    onHelp={() => dispatch({ type: "help", open: true })}
                />
                <div className="app-main">
                    <AppHeader
                        environment={environment.data}
                        appInfo={appInfo.data}
                        sidebarCollapsed={collapsed}
                        onToggleSidebar={() => setCollapsed((current) => !current)}
                        onOpenSettings={openSettings}
                    />
                    <PlaySessionPrompt enabled={environment.data?.dataDir?.exists === true} onShowMods={showMods} />
                    <PageArea
                        environment={environment}
                        frame={frame}
                        pages={pages}
                        callbacks={callbacks}
                        inert={launchInProgress}
                    />
                </div>
            </div>
            {frame.helpOpen ? (
                <HelpDialog onClose={() => dispatch({ type: "help", open: false })} />
            ) : null}
            <LaunchListener />
            <LaunchDialog />
            <ToastView />
        </>
    );
}
