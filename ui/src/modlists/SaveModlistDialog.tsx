// "Save modlist": saves the enabled mods as a modlist with a name, description, icon, author,
// game version and chosen config files. Author and game version take the defaults once they
// arrive unless the player typed there first. A name matching a saved modlist (not a backup or
// group) replaces it. Warnings of a save keep the dialog open with "Close" only; a save without
// warnings hands the saved list to the caller.

import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useState } from "react";
import type { ModlistSummary } from "../bindings";
import { DialogActions, ModalDialog } from "../controls/ModalDialog";
import { IconPicker } from "../app/lazyDialogs";
import { IconTile } from "../icons/IconTile";
import { modsQuery } from "../installed/modQueries";
import { errorMessage } from "../lib/errorMessage";
import { formatBytes } from "../lib/formatNumbers";
import {
    disabledModLine,
    disabledNote,
    offeredConfigs,
    quickChoice,
    sameNamedList,
    saveRequest,
    type SaveForm,
} from "./saveDialogModel";
import { saveDefaultsQuery } from "./modlistQueries";
import { useSaveModlist } from "./useModlistMutations";
import "../controls/fields.css";
import "./modlists.css";

export interface SaveModlistDialogProps {
    modlists: readonly ModlistSummary[];
    onSaved: (saved: ModlistSummary) => void;
    onClose: () => void;
}

const EMPTY_FORM: SaveForm = { name: "", description: "", uploader: "", gameVersion: "", icon: null, iconColor: null };

export function SaveModlistDialog({ modlists, onSaved, onClose }: SaveModlistDialogProps) {
    const defaults = useQuery(saveDefaultsQuery());
    const mods = useQuery(modsQuery(true));
    const save = useSaveModlist();
    const [form, setForm] = useState<SaveForm>(EMPTY_FORM);
    const [typed, setTyped] = useState({ uploader: false, gameVersion: false });
    const [chosen, setChosen] = useState<ReadonlySet<string>>(() => new Set());
    const [warnings, setWarnings] = useState<string[] | null>(null);
    const [picking, setPicking] = useState(false);

    useEffect(() => {
        const data = defaults.data;
        if (!data) return;
        setForm((current) => ({
            ...current,
            uploader: typed.uploader ? current.uploader : (data.uploader ?? ""),
            gameVersion: typed.gameVersion ? current.gameVersion : (data.gameVersion ?? ""),
        }));
        // Only a new reply fills the fields; typing afterwards is the player's.
    }, [defaults.data]);

    const offered = useMemo(
        () => offeredConfigs(defaults.data?.configs ?? [], defaults.data?.disabledMods ?? []),
        [defaults.data],
    );
    const total = offered.matched.length + offered.unmatched.length;
    const replaces = sameNamedList(form.name, modlists) !== undefined;
    const enabledCount = mods.data ? mods.data.mods.filter((mod) => mod.isActive).length : null;
    const disabled = defaults.data?.disabledMods ?? [];
    const busy = save.isPending;

    const set = (field: keyof SaveForm, value: string) => {
        setForm((current) => ({ ...current, [field]: value }));
        if (field === "uploader" || field === "gameVersion") setTyped((current) => ({ ...current, [field]: true }));
    };
    const toggle = (path: string) =>
        setChosen((current) => {
            const next = new Set(current);
            if (next.has(path)) next.delete(path);
            else next.add(path);
            return next;
        });
    const submit = () => {
        save.mutate(saveRequest(form, chosen, offered, replaces), {
            onSuccess: (result) => {
                if (result.warnings.length > 0) setWarnings(result.warnings);
                else onSaved(result.saved);
            },
        });
    };

    const configRow = (config: (typeof offered.matched)[number]) => (
        <li key={config.relativePath} className="save-dialog__config">
            <label>
                <input
                    type="checkbox"
                    checked={chosen.has(config.relativePath)}
                    disabled={busy || warnings !== null}
                    onChange={() => toggle(config.relativePath)}
                />
                <span className="save-dialog__path">{config.relativePath}</span>
            </label>
            <span className="save-dialog__mod">{config.modId ? (config.modName ?? config.modId) : "no matching mod"}</span>
            <span className="save-dialog__size">{formatBytes(config.sizeBytes)}</span>
        </li>
    );

    return (
        <ModalDialog title="Save modlist" busy={busy} onClose={onClose} className="save-dialog">
            <div className="save-dialog__head">
                <button
                    type="button"
                    className="save-dialog__icon"
                    title="Change icon"
                    aria-label="Change icon"
                    disabled={busy}
                    onClick={() => setPicking(true)}
                >
                    <IconTile icon={form.icon} color={form.iconColor} defaultIcon="lists" size="preview" />
                    <span>Change</span>
                </button>
                <div className="save-dialog__texts">
                    <input
                        type="text"
                        className="text-field"
                        placeholder="Name your modlist"
                        aria-label="Name your modlist"
                        data-autofocus
                        value={form.name}
                        onChange={(event) => set("name", event.target.value)}
                    />
                    <textarea
                        className="text-field"
                        rows={2}
                        placeholder="What's it for? (optional)"
                        aria-label="What's it for? (optional)"
                        value={form.description}
                        onChange={(event) => set("description", event.target.value)}
                    />
                </div>
            </div>
            <div className="save-dialog__chips">
                <span className="ml-chip">{enabledCount === null ? "…" : `${enabledCount} enabled mods`}</span>
                <label className="ml-chip">
                    By
                    <input
                        type="text"
                        className="text-field"
                        placeholder="Made by"
                        aria-label="Made by"
                        value={form.uploader}
                        onChange={(event) => set("uploader", event.target.value)}
                    />
                </label>
                <label className="ml-chip">
                    VS
                    <input
                        type="text"
                        className="text-field"
                        placeholder="For game version"
                        aria-label="For game version"
                        value={form.gameVersion}
                        onChange={(event) => set("gameVersion", event.target.value)}
                    />
                </label>
            </div>
            {disabled.length > 0 && (
                <details className="save-dialog__disabled ml-notice ml-notice--warning">
                    <summary>{disabledNote(disabled.length)}</summary>
                    <ul>
                        {disabled.map((mod) => (
                            <li key={mod.modId}>{disabledModLine(mod)}</li>
                        ))}
                    </ul>
                </details>
            )}
            <section className="save-dialog__configs" aria-label="Config files">
                <h3>
                    Config files
                    {total > 0 && <span className="save-dialog__count">{` ${chosen.size} of ${total} included`}</span>}
                </h3>
                {total > 0 && (
                    <div className="save-dialog__quick">
                        {(
                            [
                                ["yours", "Your mods' files"],
                                ["all", "All"],
                                ["none", "None"],
                            ] as const
                        ).map(([choice, label]) => (
                            <button
                                key={choice}
                                type="button"
                                className="button button--small"
                                disabled={busy || warnings !== null}
                                onClick={() => setChosen(quickChoice(choice, offered))}
                            >
                                {label}
                            </button>
                        ))}
                    </div>
                )}
                {defaults.isPending && <p>Looking for config files…</p>}
                {defaults.isSuccess && total === 0 && <p>No config files in the ModConfig folder.</p>}
                {total > 0 && (
                    <ul className="save-dialog__list">
                        {offered.matched.map(configRow)}
                        {offered.unmatched.length > 0 && offered.matched.length > 0 && (
                            <li className="save-dialog__separator" aria-hidden="true" />
                        )}
                        {offered.unmatched.map(configRow)}
                    </ul>
                )}
                {defaults.isError && <p className="ml-notice ml-notice--error">{errorMessage(defaults.error)}</p>}
            </section>
            {replaces && warnings === null && <p className="save-dialog__replace">Replaces the modlist with this name.</p>}
            {warnings !== null && (
                <div className="ml-notice ml-notice--warning">
                    <p>Saved, but some config files couldn't be read:</p>
                    <ul>
                        {warnings.map((warning) => (
                            <li key={warning}>{warning}</li>
                        ))}
                    </ul>
                </div>
            )}
            <DialogActions>
                {warnings !== null ? (
                    <button type="button" className="button button--primary" onClick={onClose}>
                        Close
                    </button>
                ) : (
                    <>
                        <button type="button" className="button" disabled={busy} onClick={onClose}>
                            Cancel
                        </button>
                        <button
                            type="button"
                            className="button button--primary"
                            disabled={busy || form.name.trim() === ""}
                            onClick={submit}
                        >
                            {replaces ? "Replace" : "Save modlist"}
                        </button>
                    </>
                )}
            </DialogActions>
            {picking && (
                <IconPicker
                    icon={form.icon}
                    color={form.iconColor}
                    defaultIcon="lists"
                    onClose={() => setPicking(false)}
                    onPick={(icon, color) => {
                        setForm((current) => ({ ...current, icon, iconColor: color }));
                        setPicking(false);
                    }}
                />
            )}
        </ModalDialog>
    );
}
