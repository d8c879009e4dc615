// "Mod DB and updates": offline mode, the play-session question, which game version updates are
// found for, the exact-version rule and the mod cache. Its failures are shown as one error line
// at the section's foot instead of toasts.

import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { commandBindings, unwrapResult, type DetectedEnvironment } from "../app/commands";
import { cacheEffects } from "../app/queryCache";
import type { PreferencesPatch } from "../bindings";
import { browseFacetsQuery } from "../browse/browseQueries";
import { errorMessage } from "../lib/errorMessage";
import { formatBytes } from "../lib/formatNumbers";
import { askQuestion } from "../shell/nativeDialogs";
import { cacheLimitChoices, targetVersionChoices } from "./settingsChoices";
import { modCacheStatsQuery } from "./settingsQueries";
import { preferencesPatch } from "../lib/preferencesPatch";
import { SettingsCheck } from "./SettingsCheck";

export function ModDbSection({ environment }: { environment: DetectedEnvironment }) {
    const client = useQueryClient();
    const { settings } = environment;
    const [failure, setFailure] = useState<string | null>(null);
    const facets = useQuery(browseFacetsQuery(!settings.offlineMode));
    const stats = useQuery(modCacheStatsQuery());
    const update = useMutation({
        mutationFn: (patch: Partial<PreferencesPatch>) => unwrapResult(commandBindings.updatePreferences(preferencesPatch(patch))),
        onMutate: () => setFailure(null),
        onSuccess: (next) => cacheEffects.preferencesUpdated(client, next),
        onError: (error) => setFailure(errorMessage(error)),
    });
    const clear = useMutation({
        mutationFn: () => unwrapResult(commandBindings.clearModCache()),
        onMutate: () => setFailure(null),
        onSuccess: (next) => cacheEffects.modCacheCleared(client, next),
        onError: (error) => setFailure(errorMessage(error)),
    });
    const saving = update.isPending;
    const target = settings.targetGameVersion ?? "";
    const targets = targetVersionChoices(target, environment.gameVersion, facets.data?.gameVersions ?? []);

    const askClear = async () => {
        const confirmed = await askQuestion("Delete every cached mod version and cached Mod DB data?", {
            title: "Clear cache",
            kind: "warning",
            okLabel: "Clear",
            cancelLabel: "Cancel",
        });
        if (confirmed) clear.mutate();
    };

    return (
        <section className="settings-section" aria-labelledby="settings-moddb">
            <h2 id="settings-moddb">Mod DB and updates</h2>
            <SettingsCheck
                label="Offline mode"
                checked={settings.offlineMode}
                disabled={saving}
                onChange={(on) => update.mutate({ offlineMode: on })}
            />
            <SettingsCheck
                label="Ask me which mods work after long play sessions"
                checked={settings.modUsageTracking}
                disabled={saving}
                onChange={(on) => update.mutate({ modUsageTracking: on })}
            />
            <div className="settings-row">
                <label className="settings-row__label" htmlFor="settings-target">
                    Find updates for
                </label>
                <select
                    id="settings-target"
                    value={target}
                    disabled={saving}
                    onChange={(event) => update.mutate({ targetGameVersion: event.currentTarget.value })}
                >
                    <option value={targets.installed.value}>{targets.installed.label}</option>
                    <option value={targets.any.value}>{targets.any.label}</option>
                    {targets.specific.length > 0 ? (
                        <optgroup label="A specific game version">
                            {targets.specific.map((choice) => (
                                <option key={choice.value} value={choice.value}>
                                    {choice.label}
                                </option>
                            ))}
                        </optgroup>
                    ) : null}
                </select>
            </div>
            <SettingsCheck
                label="Require the exact game version (1.21.5, not 1.21.x)"
                checked={settings.requireExactVersionMatch}
                disabled={saving || target === "latest"}
                onChange={(on) => update.mutate({ requireExactVersionMatch: on })}
            />
            <div className="settings-row">
                <label className="settings-row__label" htmlFor="settings-cache">
                    Keep old and downloaded mod versions
                </label>
                <select
                    id="settings-cache"
                    value={settings.modCacheLimitMb}
                    disabled={saving}
                    onChange={(event) => update.mutate({ modCacheLimitMb: Number(event.currentTarget.value) })}
                >
                    {cacheLimitChoices(settings.modCacheLimitMb).map((choice) => (
                        <option key={choice.value} value={choice.value}>
                            {choice.label}
                        </option>
                    ))}
                </select>
                {stats.data ? <span>Using {formatBytes(stats.data.bytes)}</span> : null}
                <button
                    type="button"
                    className="button button--small"
                    disabled={clear.isPending || !stats.data || stats.data.bytes === 0}
                    onClick={() => void askClear()}
                >
                    Clear cache
                </button>
            </div>
            {failure ? (
                <p className="settings-error" role="alert">
                    {failure}
                </p>
            ) : null}
        </section>
    );
}
