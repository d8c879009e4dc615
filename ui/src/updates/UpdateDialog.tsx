// The update dialog: the chosen mods with a tick each, their versions, progress and outcome, one
// mod's changes at a time; "Update {n} mods" starts, "Stop after this one" asks the back end to
// stop after the current mod, and the report's title says how it went. Escape closes it unless
// the update runs.

import { useState } from "react";
import type { InstalledMod, ModDbSummary, UpdateReport } from "../bindings";
import { Icon } from "../controls/Icon";
import { ModalDialog } from "../controls/ModalDialog";
import { countedWord } from "../lib/words";
import { ChangelogView } from "./ChangelogView";
import { updateDialogTitle } from "./updateDialogTitle";

export interface UpdateDialogProps {
    /** In the order of the installed list. */
    mods: InstalledMod[];
    summaries: ReadonlyMap<string, ModDbSummary>;
    progress: ReadonlyMap<string, string>;
    running: boolean;
    report: UpdateReport | null;
    onStart: (keys: string[]) => void;
    onStop: () => void;
    onClose: () => void;
}

export function UpdateDialog({ mods, summaries, progress, running, report, onStart, onStop, onClose }: UpdateDialogProps) {
    const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set(mods.map((mod) => mod.key)));
    const [open, setOpen] = useState<string | null>(mods.length === 1 ? mods[0]!.key : null);
    const locked = running || report !== null;
    const tickedKeys = mods.filter((mod) => ticked.has(mod.key)).map((mod) => mod.key);
    const toggle = (key: string) =>
        setTicked((current) => {
            const next = new Set(current);
            if (next.has(key)) next.delete(key);
            else next.add(key);
            return next;
        });
    return (
        <ModalDialog
            title={updateDialogTitle(
                mods.map((mod) => mod.name),
                report,
            )}
            busy={running}
            onClose={onClose}
            className="update-dialog"
        >
            <ul className="update-dialog__mods">
                {mods.map((mod) => {
                    const offer = summaries.get(mod.key)?.update ?? null;
                    const outcome = report?.outcomes.find((candidate) => candidate.key === mod.key) ?? null;
                    const target = outcome?.toVersion ?? offer?.version ?? "?";
                    const isOpen = open === mod.key;
                    return (
                        <li key={mod.key} className="update-dialog__mod">
                            <div className="update-dialog__row">
                                <input
                                    type="checkbox"
                                    aria-label={`Update ${mod.name}`}
                                    checked={ticked.has(mod.key)}
                                    disabled={locked}
                                    onChange={() => toggle(mod.key)}
                                />
                                <span className="update-dialog__name">{mod.name}</span>
                                <span className="update-dialog__versions">
                                    {mod.version ?? "?"} → {target}
                                </span>
                                {offer && !offer.compatible ? (
                                    <span className="update-dialog__warning" title={offer.message}>
                                        may not support your game version
                                    </span>
                                ) : null}
                                <span className="update-dialog__spacer" />
                                {progress.get(mod.key) ? (
                                    <span className="update-dialog__progress">{progress.get(mod.key)}</span>
                                ) : null}
                                {outcome ? (
                                    <span className={outcome.ok ? "update-dialog__done" : "update-dialog__failed"}>
                                        {outcome.ok ? "Done" : outcome.message}
                                    </span>
                                ) : null}
                                <button type="button" className="button button--small" onClick={() => setOpen(isOpen ? null : mod.key)}>
                                    {isOpen ? "Hide changes" : "Changes"}
                                </button>
                            </div>
                            {isOpen && offer && mod.modId ? (
                                <ChangelogView modId={mod.modId} installed={mod.version} target={offer.version} collapsed={false} />
                            ) : null}
                        </li>
                    );
                })}
            </ul>
            <div className="modal-dialog__actions">
                {report?.cancelled ? <span className="update-dialog__cancelled">Cancelled.</span> : null}
                {running ? (
                    <button type="button" className="button" onClick={onStop}>
                        <Icon name="stop" size={16} /> Stop after this one
                    </button>
                ) : report ? (
                    <button type="button" className="button button--primary" onClick={onClose}>
                        Close
                    </button>
                ) : (
                    <>
                        <button type="button" className="button" onClick={onClose}>
                            Cancel
                        </button>
                        <button
                            type="button"
                            className="button button--primary"
                            disabled={tickedKeys.length === 0}
                            onClick={() => onStart(tickedKeys)}
                        >
                            Update {countedWord(tickedKeys.length, "mod")}
                        </button>
                    </>
                )}
            </div>
        </ModalDialog>
    );
}
