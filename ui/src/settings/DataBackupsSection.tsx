// "Data folder backups": the backup preferences, "Back up now" with its progress, and the table
// of backups (with what each could not keep) with restore and delete. A failing backup, restore or delete is an error toast; the
// table is read again afterwards in every case.

import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { commandBindings, unwrapResult, type DetectedEnvironment } from "../app/commands";
import { cacheEffects } from "../app/queryCache";
import { eventBindings, type BackupProgress, type BackupSummary } from "../bindings";
import { errorMessage } from "../lib/errorMessage";
import { formatBytes } from "../lib/formatNumbers";
import { formatDateTime } from "../lib/formatDates";
import { toast } from "../lib/toast";
import { useEventWhileActive } from "../lib/useEventWhileActive";
import { askQuestion, chooseFileToOpen } from "../shell/nativeDialogs";
import { isSameDataFolder, KEEP_BACKUP_CHOICES } from "./settingsChoices";
import { dataBackupsQuery } from "./settingsQueries";
import { morePreferences, useEnvironmentChange } from "./useSettingsChange";
import { SettingsCheck } from "./SettingsCheck";

type BackupAction = { kind: "create" } | { kind: "restore"; backup: BackupSummary } | { kind: "delete"; backup: BackupSummary };

function madeText(backup: BackupSummary): string {
    return backup.createdMs === null ? backup.id : formatDateTime(backup.createdMs);
}

/** What the backup could not keep (a file it could not open, a folder it could not list), or null. */
function leftOutText(backup: BackupSummary): string | null {
    if (backup.leftOutCount === 0) return null;
    const more = backup.leftOutCount - backup.leftOut.length;
    return `Left out: ${backup.leftOut.join(", ")}${more > 0 ? ` and ${more} more` : ""}`;
}

async function runBackupAction(action: BackupAction, fromOtherFolder: boolean): Promise<boolean> {
    if (action.kind === "create") {
        await unwrapResult(commandBindings.createDataBackup());
        return true;
    }
    const made = madeText(action.backup);
    if (action.kind === "restore") {
        const other = fromOtherFolder ? "\n\nIt's from a different data folder." : "";
        const confirmed = await askQuestion(
            `Restore the backup from ${made}?${other}\n\nYour current data folder is backed up first.`,
            { title: "Restore backup", kind: "warning", okLabel: "Restore", cancelLabel: "Cancel" },
        );
        if (!confirmed) return false;
        await unwrapResult(commandBindings.restoreDataBackup(action.backup.id, true));
        toast.success("Backup restored.");
        return true;
    }
    const confirmed = await askQuestion(`Delete the backup from ${made}? This can't be undone.`, {
        title: "Delete backup",
        kind: "warning",
    });
    if (!confirmed) return false;
    await unwrapResult(commandBindings.deleteDataBackup(action.backup.id));
    return true;
}

export function DataBackupsSection({ environment }: { environment: DetectedEnvironment }) {
    const client = useQueryClient();
    const change = useEnvironmentChange();
    const backups = useQuery(dataBackupsQuery());
    const [progress, setProgress] = useState<BackupProgress | null>(null);
    useEventWhileActive(eventBindings.backupProgress, setProgress);
    const action = useMutation({
        mutationFn: ({ action, other }: { action: BackupAction; other: boolean }) => runBackupAction(action, other),
        onMutate: () => setProgress(null),
        onError: (failure) => toast.error(errorMessage(failure)),
        onSettled: () => {
            setProgress(null);
            cacheEffects.dataBackupsChanged(client);
        },
    });
    const { settings, os } = environment;
    const saving = change.isPending;
    const busy = action.isPending;
    const list = backups.data;
    const dataDir = list?.dataDir ?? environment.dataDir?.path ?? null;

    const changeLocation = async () => {
        const folder = await chooseFileToOpen({ title: "Where to keep data folder backups", directory: true });
        if (folder) change.mutate(() => commandBindings.updateMorePreferences(morePreferences({ dataBackupLocation: folder })));
    };

    return (
        <section className="settings-section" aria-labelledby="settings-backups">
            <h2 id="settings-backups">Data folder backups</h2>
            <p className="settings-note">Worlds, settings, mods and configs.</p>
            <SettingsCheck
                label="Back up before every launch"
                checked={settings.autoDataBackups}
                disabled={saving}
                onChange={(autoDataBackups) =>
                    change.mutate(() => commandBindings.updateMorePreferences(morePreferences({ autoDataBackups })))
                }
            />
            <div className="settings-row">
                <label className="settings-row__label" htmlFor="settings-keep">
                    Keep
                </label>
                <select
                    id="settings-keep"
                    value={settings.maxDataBackups}
                    disabled={saving}
                    onChange={(event) => {
                        const n = Number(event.currentTarget.value);
                        change.mutate(() => commandBindings.updateMorePreferences(morePreferences({ maxDataBackups: n })));
                    }}
                >
                    {KEEP_BACKUP_CHOICES.map((choice) => (
                        <option key={choice.value} value={choice.value}>
                            {choice.label}
                        </option>
                    ))}
                </select>
                <span>per data folder and game version</span>
            </div>
            <div className="settings-row">
                <span className="settings-row__label">Location</span>
                <code>{list ? list.location : "…"}</code>
                <button type="button" className="button button--small" disabled={saving} onClick={() => void changeLocation()}>
                    Change…
                </button>
                {settings.dataBackupLocation ? (
                    <button
                        type="button"
                        className="button button--small"
                        disabled={saving}
                        onClick={() =>
                            change.mutate(() => commandBindings.updateMorePreferences(morePreferences({ dataBackupLocation: "" })))
                        }
                    >
                        Use default
                    </button>
                ) : null}
            </div>
            <div className="settings-row">
                <button
                    type="button"
                    className="button"
                    disabled={busy}
                    onClick={() => action.mutate({ action: { kind: "create" }, other: false })}
                >
                    Back up now
                </button>
                {busy && progress ? (
                    <span className="settings-progress">
                        {Math.round(progress.percent)}% · {progress.label}
                    </span>
                ) : null}
            </div>
            {backups.isError ? (
                <p className="settings-error">{errorMessage(backups.error)}</p>
            ) : list && list.backups.length === 0 ? (
                <p className="settings-note">No backups yet.</p>
            ) : list ? (
                <table className="settings-table" aria-label="Data folder backups">
                    <thead>
                        <tr>
                            <th>Made</th>
                            <th>Game</th>
                            <th>Size</th>
                            <th>From</th>
                            <th>
                                <span className="visually-hidden">Actions</span>
                            </th>
                        </tr>
                    </thead>
                    <tbody>
                        {list.backups.map((backup) => {
                            const same = isSameDataFolder(backup.sourceDataDirectory, dataDir, os);
                            const leftOut = leftOutText(backup);
                            return (
                                <tr key={backup.id}>
                                    <td>
                                        {madeText(backup)}
                                        {leftOut ? <div className="settings-backup-left-out">{leftOut}</div> : null}
                                    </td>
                                    <td>{backup.gameVersion ?? "?"}</td>
                                    <td>
                                        {formatBytes(backup.sizeBytes)}
                                        {backup.saveCount > 0 ? ` + ${backup.saveCount} worlds` : ""}
                                    </td>
                                    <td>{same ? "this data folder" : (backup.sourceDataDirectory ?? "?")}</td>
                                    <td className="settings-table__actions">
                                        <button
                                            type="button"
                                            className="button button--small"
                                            disabled={busy}
                                            onClick={() => action.mutate({ action: { kind: "restore", backup }, other: !same })}
                                        >
                                            Restore…
                                        </button>
                                        <button
                                            type="button"
                                            className="button button--small"
                                            disabled={busy}
                                            onClick={() => action.mutate({ action: { kind: "delete", backup }, other: !same })}
                                        >
                                            Delete
                                        </button>
                                    </td>
                                </tr>
                            );
                        })}
                    </tbody>
                </table>
            ) : null}
        </section>
    );
}
