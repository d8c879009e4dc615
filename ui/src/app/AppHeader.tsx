// The header above the pages: the sidebar toggle, then on the right the offline badge, the game
// and manager versions when known, the game profile when there are profiles, and the launch
// button. In a narrow window the texts shrink and end in an ellipsis first; the launch button
// always stays whole.

import { Icon } from "../controls/Icon";
import type { AppInfo, DetectedEnvironment } from "./commands";
import { LaunchButton } from "./LaunchButton";
import { SIDEBAR_ID } from "./Sidebar";

export interface AppHeaderProps {
    environment: DetectedEnvironment | undefined;
    appInfo: AppInfo | undefined;
    sidebarCollapsed: boolean;
    onToggleSidebar: () => void;
    onOpenSettings: () => void;
}

export function AppHeader({
    environment,
    appInfo,
    sidebarCollapsed,
    onToggleSidebar,
    onOpenSettings,
}: AppHeaderProps) {
    const settings = environment?.settings;
    const toggleLabel = sidebarCollapsed ? "Expand sidebar" : "Collapse sidebar";
    return (
        <header className="app-header">
            <button
                type="button"
                className="icon-button"
                aria-label={toggleLabel}
                aria-expanded={!sidebarCollapsed}
                aria-controls={SIDEBAR_ID}
                title={toggleLabel}
                onClick={onToggleSidebar}
            >
                <Icon name="sidebar" />
            </button>
            <div className="app-header__spacer" />
            {settings?.offlineMode ? (
                <button
                    type="button"
                    className="app-header__badge"
                    title="Offline mode"
                    onClick={onOpenSettings}
                >
                    <Icon name="offline" size={16} />
                    <span className="app-header__text">Offline</span>
                </button>
            ) : null}
            {environment?.gameVersion ? (
                <span
                    className="app-header__status app-header__text app-header__game-version"
                    title={`Vintage Story ${environment.gameVersion}`}
                >
                    Vintage Story {environment.gameVersion}
                </span>
            ) : null}
            {appInfo ? (
                <span className="app-header__status app-header__text app-header__app-version" title={`Tovrin ${appInfo.version}`}>
                    Tovrin {appInfo.version}
                </span>
            ) : null}
            {settings && settings.profiles.length > 0 ? (
                <button
                    type="button"
                    className="app-header__profile"
                    title="Game profile"
                    aria-label={`Game profile: ${settings.activeProfile}`}
                    onClick={onOpenSettings}
                >
                    <span className="app-header__text">{settings.activeProfile}</span>
                </button>
            ) : null}
            <LaunchButton environment={environment} />
        </header>
    );
}
