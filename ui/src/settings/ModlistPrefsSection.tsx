// "Modlists": the window's own modlist preferences, kept in local storage (no command).

import { useLayoutValue } from "../lib/useLayoutValue";
import { isQuickSwitchOn, storePreference, toPreference } from "../modlists/quickSwitch";
import { setQuickSwitch } from "./quickSwitchPreference";
import { QUICK_SWITCH_CONFIG_CHOICES } from "./settingsChoices";
import { SettingsCheck } from "./SettingsCheck";

export function ModlistPrefsSection() {
    const [mode] = useLayoutValue("modlist-quick-switch", "review");
    const [showServerCommands, setShowServerCommands] = useLayoutValue("modlist-show-server-commands", false);
    const on = isQuickSwitchOn(toPreference(mode));
    return (
        <section className="settings-section" aria-labelledby="settings-modlists">
            <h2 id="settings-modlists">Modlists</h2>
            <SettingsCheck
                label="Quick switch (skip the review step)"
                checked={on}
               
                onChange={(on) => setQuickSwitch(on)}
            />
            {on ? (
                <div className="settings-row">
                    <label className="settings-row__label" htmlFor="settings-quick-configs">
                        Config files
                    </label>
                    <select
                        id="settings-quick-configs"
                        value={mode}
                        onChange={(event) => storePreference(toPreference(event.currentTarget.value))}
                    >
                        {QUICK_SWITCH_CONFIG_CHOICES.map((choice) => (
                            <option key={choice.value} value={choice.value}>
                                {choice.label}
                            </option>
                        ))}
                    </select>
                </div>
            ) : null}
            <SettingsCheck
                label={'Show "Copy server commands" button'}
                checked={showServerCommands}
               
                onChange={(on) => setShowServerCommands(on)}
            />
        </section>
    );
}
