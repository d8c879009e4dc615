// "Appearance and logging": the theme (the frame applies it), detailed logging from the next
// start, and the two log buttons.

import { commandBindings, type DetectedEnvironment } from "../app/commands";
import { LogButtons } from "../help/LogButtons";
import { themeChoices } from "./settingsChoices";
import { morePreferences, useEnvironmentChange } from "./useSettingsChange";
import { SettingsCheck } from "./SettingsCheck";

export function AppearanceSection({ environment }: { environment: DetectedEnvironment }) {
    const change = useEnvironmentChange();
    const { settings } = environment;
    const hasPalette = Object.keys(settings.customPalette).length > 0;
    return (
        <section className="settings-section" aria-labelledby="settings-appearance">
            <h2 id="settings-appearance">Appearance and logging</h2>
            <div className="settings-row">
                <label className="settings-row__label" htmlFor="settings-theme">
                    Theme
                </label>
                <select
                    id="settings-theme"
                    value={settings.theme}
                    disabled={change.isPending}
                    onChange={(event) => {
                        const theme = event.currentTarget.value;
                        change.mutate(() => commandBindings.updateMorePreferences(morePreferences({ theme })));
                    }}
                >
                    {themeChoices(hasPalette || settings.theme === "custom").map((choice) => (
                        <option key={choice.value} value={choice.value}>
                            {choice.label}
                        </option>
                    ))}
                </select>
            </div>
            <SettingsCheck
                label="Detailed logging (after restart)"
                checked={settings.verboseLogging}
                disabled={change.isPending}
                onChange={(verboseLogging) =>
                    change.mutate(() => commandBindings.updateMorePreferences(morePreferences({ verboseLogging })))
                }
            />
            <LogButtons className="settings-row" small />
        </section>
    );
}
