// The Settings page: what was detected and every setting the player can change, each saved by
// its command the moment it changes. The one page shown also without a data folder.

import type { SettingsPageProps } from "../app/pageProps";
import { AppearanceSection } from "./AppearanceSection";
import { DataBackupsSection } from "./DataBackupsSection";
import { FoldersSection } from "./FoldersSection";
import { ModDbSection } from "./ModDbSection";
import { ModlistPrefsSection } from "./ModlistPrefsSection";
import { ProfilesSection } from "./ProfilesSection";
import "./settings.css";

export function SettingsPage({ environment }: SettingsPageProps) {
    return (
        <div className="settings-page">
            <FoldersSection environment={environment} />
            <div className="settings-columns">
                <div className="settings-column">
                    <ProfilesSection environment={environment} />
                    <DataBackupsSection environment={environment} />
                    <ModlistPrefsSection />
                </div>
                <div className="settings-column">
                    <ModDbSection environment={environment} />
                    <AppearanceSection environment={environment} />
                </div>
            </div>
        </div>
    );
}
