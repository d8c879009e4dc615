// What the frame gives each page. The pages keep their own state; the frame only tells them
// about the window (the operating system, whether the data folder exists, the settings they
// need) and offers the few ways to move to another page.

import type { ReactNode } from "react";
import type { Os } from "../bindings";
import type { DetectedEnvironment } from "./commands";

/** A request to show one mod's configuration; a fresh object each time, so repeats are seen. */
export interface ConfigFocusRequest {
    modId: string;
}

export interface InstalledModsPageProps {
    os: Os;
    enabled: boolean;
    onEditConfig: (modId: string) => void;
    onBrowse: () => void;
}

export interface ModlistsPageProps {
    os: Os;
    offlineMode: boolean;
    /** A modlist file dropped on the window, waiting to be imported. */
    droppedPath: string | null;
    /** Called once the page has taken the dropped path. */
    onDroppedPathTaken: () => void;
}

export interface WorldsPageProps {
    os: Os;
    enabled: boolean;
}

export interface ModBrowserPageProps {
    enabled: boolean;
}

export interface ModConfigsPageProps {
    enabled: boolean;
    focusRequest: ConfigFocusRequest | null;
}

export interface SettingsPageProps {
    environment: DetectedEnvironment;
}

/** The page components the frame hosts. */
export interface PageComponents {
    mods: (props: InstalledModsPageProps) => ReactNode;
    modlists: (props: ModlistsPageProps) => ReactNode;
    worlds: (props: WorldsPageProps) => ReactNode;
    browse: (props: ModBrowserPageProps) => ReactNode;
    configs: (props: ModConfigsPageProps) => ReactNode;
    settings: (props: SettingsPageProps) => ReactNode;
}
