// The header above the pages: the sidebar toggle, then on the right the offline badge, the game
// and manager versions when known, the game profile when there are profiles, and the launch
// button.

import { Icon } from "../controls/Icon";
import type { AppInfo, DetectedEnvironment } from "./commands";
import { LaunchButton } from "./LaunchButton";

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
                    Offline
                </button>
            ) : null}
            {environment?.gameVersion ? (
                <span className="app-header__status">Vintage Story {environment.gameVersion}</span>
            ) : null}
            {appInfo ? <span className="app-header__status">Tovrin {appInfo.version}</span> : null}
            {settings && settings.profiles.length > 0 ? (
                <button
                    type="button"
                    className="app-header__profile"
                    title="Game profile"
                    aria-label={`Game profile: ${settings.activeProfile}`}
                    onClick={onOpenSettings}
                >
                    {settings.activeProfile}
                </button>
            ) : null}
            <LaunchButton environment={environment} />
        </header>
    );
}
