// "Game and data folders": what was detected, the three folder cards, closing after launch and
// the launch shortcut. Every change goes through the page's environment change.

import { useState } from "react";
import { commandBindings, type DetectedEnvironment } from "../app/commands";
import { openKnownFolder } from "../help/LogButtons";
import { chooseFileToOpen } from "../shell/nativeDialogs";
import { FolderCard } from "./FolderCard";
import { moveManagerFolder } from "./managerFolderMove";
import { OS_LABELS } from "./settingsChoices";
import { useEnvironmentChange } from "./useSettingsChange";
import { SettingsCheck } from "./SettingsCheck";

const SHORTCUT_FILTERS = [
    { name: "Shortcuts", extensions: ["lnk", "url", "bat", "cmd", "exe"] },
    { name: "All files", extensions: ["*"] },
];

export function FoldersSection({ environment }: { environment: DetectedEnvironment }) {
    const change = useEnvironmentChange();
    const refresh = useEnvironmentChange();
    const [moving, setMoving] = useState(false);
    const { settings, os } = environment;
    const saving = change.isPending;

    const chooseFolder = async (title: string, at: string | undefined) =>
        chooseFileToOpen({ title, directory: true, defaultPath: at });
    const changeGame = async () => {
        const path = await chooseFolder("Choose the Vintage Story game folder", environment.gameDir?.path);
        if (path) change.mutate(() => commandBindings.setGameDirectory(path));
    };
    const changeData = async () => {
        const path = await chooseFolder("Choose the VintagestoryData folder", environment.dataDir?.path);
        if (path) change.mutate(() => commandBindings.setDataDirectory(path));
    };
    const move = async (parent: string | null) => {
        setMoving(true);
        try {
            await moveManagerFolder(parent, os);
        } finally {
            setMoving(false);
        }
    };
    const changeManager = async () => {
        const parent = await chooseFolder("Choose where to put the Tovrin folder", undefined);
        if (parent) await move(parent);
    };
    const chooseShortcut = async () => {
        const path = await chooseFileToOpen({
            title: "Choose the shortcut that starts Vintage Story",
            defaultPath: settings.customShortcutPath ?? undefined,
            filters: os === "windows" ? SHORTCUT_FILTERS : undefined,
        });
        if (path) change.mutate(() => commandBindings.setCustomShortcut(path));
    };

    return (
        <section className="settings-section settings-section--wide" aria-labelledby="settings-folders">
            <div className="settings-section__head">
                <h2 id="settings-folders">Game and data folders</h2>
                <button
                    type="button"
                    className="button button--small"
                    disabled={refresh.isPending}
                    onClick={() => refresh.mutate(() => commandBindings.refreshEnvironment())}
                >
                    {refresh.isPending ? "Searching…" : "Search again"}
                </button>
            </div>
            <dl className="settings-summary">
                <dt>Vintage Story</dt>
                <dd>{environment.gameVersion ?? "version unknown"}</dd>
                <dt>System</dt>
                <dd>{OS_LABELS[os]}</dd>
            </dl>
            {environment.warnings.length > 0 ? (
                <div className="settings-warnings">
                    <h3>Warnings</h3>
                    <ul>
                        {environment.warnings.map((warning) => (
                            <li key={warning}>{warning}</li>
                        ))}
                    </ul>
                </div>
            ) : null}
            <div className="folder-cards">
                <FolderCard
                    title="Game folder"
                    detected={environment.gameDir}
                    missingText="Vintage Story wasn't found."
                    executable={environment.gameExecutable}
                    onOpen={() => openKnownFolder("game")}
                    changeLabel="Change…"
                    onChange={() => void changeGame()}
                    reset={
                        settings.gameDirectory
                            ? { label: "Auto-detect", run: () => change.mutate(() => commandBindings.setGameDirectory(null)) }
                            : undefined
                    }
                    disabled={saving}
                />
                <FolderCard
                    title="Data folder (VintagestoryData)"
                    detected={environment.dataDir}
                    missingText="No data folder found."
                    onOpen={() => openKnownFolder("data")}
                    changeLabel="Change…"
                    onChange={() => void changeData()}
                    reset={
                        settings.dataDirectory
                            ? { label: "Auto-detect", run: () => change.mutate(() => commandBindings.setDataDirectory(null)) }
                            : undefined
                    }
                    disabled={saving}
                />
                <FolderCard
                    title="Manager folder"
                    detected={environment.managerDir}
                    missingText=""
                    onOpen={() => openKnownFolder("manager")}
                    changeLabel="Change folder…"
                    onChange={() => void changeManager()}
                    reset={
                        environment.managerDir.source === "customPointer"
                            ? { label: "Move back to default", run: () => void move(null) }
                            : undefined
                    }
                    disabled={moving}
                />
            </div>
            <SettingsCheck
                label="Close the manager after launching Vintage Story"
                checked={settings.closeAfterLaunch}
                disabled={saving}
                onChange={(enabled) => change.mutate(() => commandBindings.setCloseAfterLaunch(enabled))}
            />
            <div className="settings-row">
                <span className="settings-row__label">Launch through a shortcut</span>
                {settings.customShortcutPath ? <code>{settings.customShortcutPath}</code> : <span>Off</span>}
                <button type="button" className="button button--small" disabled={saving} onClick={() => void chooseShortcut()}>
                    {settings.customShortcutPath ? "Change…" : "Choose…"}
                </button>
                {settings.customShortcutPath ? (
                    <button
                        type="button"
                        className="button button--small"
                        disabled={saving}
                        onClick={() => change.mutate(() => commandBindings.setCustomShortcut(null))}
                    >
                        Clear
                    </button>
                ) : null}
            </div>
        </section>
    );
}
