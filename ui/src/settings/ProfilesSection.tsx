// "Game profiles": switch, rename, add and delete profiles. Each profile has its own folders and
// game version; every change answers with the new environment.

import { useState } from "react";
import { commandBindings, type DetectedEnvironment } from "../app/commands";
import type { ProfileChange } from "../bindings";
import { askQuestion } from "../shell/nativeDialogs";
import { useEnvironmentChange } from "./useSettingsChange";

export function ProfilesSection({ environment }: { environment: DetectedEnvironment }) {
    const change = useEnvironmentChange();
    const [renaming, setRenaming] = useState<string | null>(null);
    const [newName, setNewName] = useState("");
    const { profiles, activeProfile } = environment.settings;
    const others = profiles.map((profile) => profile.name).filter((name) => name !== activeProfile);
    const busy = change.isPending;
    const send = (request: ProfileChange, onSuccess?: () => void) =>
        change.mutate(() => commandBindings.changeProfile(request), { onSuccess });

    const remove = async (name: string) => {
        const confirmed = await askQuestion(`Delete the profile "${name}"? Its folders are kept.`, {
            title: "Delete profile",
            kind: "warning",
        });
        if (confirmed) send({ action: "delete", name });
    };

    return (
        <section className="settings-section" aria-labelledby="settings-profiles">
            <h2 id="settings-profiles">Game profiles</h2>
            <p className="settings-note">Each profile has its own game folder, data folder and game version.</p>
            <div className="settings-row">
                <label className="settings-row__label" htmlFor="settings-profile">
                    Profile
                </label>
                <select
                    id="settings-profile"
                    value={activeProfile}
                    disabled={busy}
                    onChange={(event) => send({ action: "switch", name: event.currentTarget.value })}
                >
                    {[activeProfile, ...others].map((name) => (
                        <option key={name} value={name}>
                            {name}
                        </option>
                    ))}
                </select>
                {renaming === null ? (
                    <button type="button" className="button button--small" disabled={busy} onClick={() => setRenaming(activeProfile)}>
                        Rename
                    </button>
                ) : (
                    <>
                        <input
                            aria-label="New name"
                            value={renaming}
                            onChange={(event) => setRenaming(event.currentTarget.value)}
                        />
                        <button
                            type="button"
                            className="button button--small"
                            disabled={busy || renaming.trim() === ""}
                            onClick={() => send({ action: "rename", from: activeProfile, to: renaming }, () => setRenaming(null))}
                        >
                            Save
                        </button>
                        <button type="button" className="button button--small" onClick={() => setRenaming(null)}>
                            Cancel
                        </button>
                    </>
                )}
            </div>
            <div className="settings-row">
                <input
                    aria-label="New profile name"
                    placeholder="New profile name"
                    value={newName}
                    onChange={(event) => setNewName(event.currentTarget.value)}
                />
                <button
                    type="button"
                    className="button button--small"
                    disabled={busy || newName.trim() === ""}
                    onClick={() => send({ action: "switch", name: newName.trim() }, () => setNewName(""))}
                >
                    Add profile
                </button>
            </div>
            {profiles.length > 1 ? (
                <div className="settings-row">
                    <select
                        aria-label="Delete a profile…"
                        value=""
                        disabled={busy}
                        onChange={(event) => void remove(event.currentTarget.value)}
                    >
                        <option value="" disabled>
                            Delete a profile…
                        </option>
                        {others.map((name) => (
                            <option key={name} value={name}>
                                {name}
                            </option>
                        ))}
                    </select>
                </div>
            ) : null}
        </section>
    );
}
