// After long play sessions, asks whether the mods worked: a sticky toast while the prompt is due,
// and the "Confirm working mods" dialog that reports each ticked mod as fully functional, one
// report after another (a failing one is shown and skipped), then answers the prompt for every
// listed mod. Mounted by the frame; asks the back end only while the data folder exists and
// reports can be sent. Mod names are drawn as text only.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import type { UsageMod } from "../bindings";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { environmentQuery } from "../app/shellQueries";
import { ModalDialog } from "../controls/ModalDialog";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { canSendReports, cloudStatusQuery, playSessionsQuery } from "./cloudQueries";
import { promptToastVisible, usePromptToast } from "./promptToast";
import "./community.css";

export interface PlaySessionPromptProps {
    /** The data folder exists. */
    enabled: boolean;
    /** Shows the Installed mods page. */
    onShowMods: () => void;
}

export function PlaySessionPrompt({ enabled, onShowMods }: PlaySessionPromptProps) {
    const environment = useQuery(environmentQuery());
    const offlineMode = environment.data?.settings.offlineMode ?? true;
    const status = useQuery({ ...cloudStatusQuery(offlineMode), enabled: enabled && !offlineMode });
    const sendable = enabled && canSendReports(status.data);
    const sessions = useQuery(playSessionsQuery(sendable));
    const [open, setOpen] = useState(false);
    const prompt = sendable ? sessions.data : undefined;
    const mods = prompt?.due ? prompt.mods : [];
    const due = mods.length > 0;
    usePromptToast(promptToastVisible(due, mods.length, open), mods.length, () => setOpen(true));
    if (!open || !due) return null;
    return (
        <ConfirmWorkingMods
            mods={mods}
            onClose={() => setOpen(false)}
            onShowMods={() => {
                setOpen(false);
                onShowMods();
            }}
        />
    );
}

interface ConfirmWorkingModsProps {
    mods: UsageMod[];
    onClose: () => void;
    onShowMods: () => void;
}

type Work = { kind: "reporting"; sent: number; of: number } | { kind: "answering" } | null;

function ConfirmWorkingMods({ mods, onClose, onShowMods }: ConfirmWorkingModsProps) {
    const client = useQueryClient();
    // Null: every mod is ticked, as at first.
    const [ticked, setTicked] = useState<ReadonlySet<string> | null>(null);
    const [work, setWork] = useState<Work>(null);
    const isTicked = (mod: UsageMod) => ticked === null || ticked.has(mod.key);
    const chosen = mods.filter(isTicked);
    const running = work !== null;
    const allKeys = mods.map((mod) => mod.key);

    const toggle = (mod: UsageMod) => {
        const next = new Set(ticked ?? allKeys);
        if (next.has(mod.key)) next.delete(mod.key);
        else next.add(mod.key);
        setTicked(next);
    };

    const answer = async (keys: string[], stop: boolean) => {
        setWork({ kind: "answering" });
        try {
            await unwrapResult(commandBindings.answerPlaySessions(keys, stop));
            cacheEffects.playSessionsAnswered(client);
            onClose();
        } catch (failure) {
            toast.error(errorMessage(failure));
            setWork(null);
        }
    };

    const report = async () => {
        const reports = chosen;
        for (let index = 0; index < reports.length; index += 1) {
            const mod = reports[index]!;
            setWork({ kind: "reporting", sent: index, of: reports.length });
            try {
                const summary = await unwrapResult(
                    commandBindings.submitModReport({ modId: mod.modId, version: mod.version, option: "fullyFunctional", comment: null }),
                );
                cacheEffects.modReportSubmitted(client, mod.modId, mod.version, summary);
            } catch (failure) {
                toast.error(errorMessage(failure));
            }
        }
        await answer(allKeys, false);
    };

    return (
        <ModalDialog title="Confirm working mods" busy={work?.kind === "reporting"} onClose={onClose} className="play-prompt">
            <p className="play-prompt__note">Untick any that gave you trouble.</p>
            <ul className="play-prompt__list">
                {mods.map((mod) => (
                    <li key={mod.key} className="play-prompt__row">
                        <input
                            type="checkbox"
                            checked={isTicked(mod)}
                            disabled={running}
                            aria-label={mod.name}
                            onChange={() => toggle(mod)}
                        />
                        <span className="play-prompt__name">
                            {mod.name}
                            <br />
                            <span className="play-prompt__version">
                                {mod.version} · VS {mod.gameVersion}
                            </span>
                        </span>
                        <button type="button" className="link-button" onClick={onShowMods}>
                            Had problems
                        </button>
                    </li>
                ))}
            </ul>
            {work?.kind === "reporting" ? (
                <p className="play-prompt__progress" aria-live="polite">
                    Sending {work.sent + 1} of {work.of}…
                </p>
            ) : null}
            <div className="modal-dialog__actions play-prompt__actions">
                <button type="button" className="button" disabled={running} onClick={() => void answer([], true)}>
                    Don't ask again
                </button>
                <span className="spacer" />
                <button type="button" className="button" disabled={running} onClick={() => void answer(allKeys, false)}>
                    Skip these
                </button>
                <button
                    type="button"
                    className="button button--primary"
                    disabled={chosen.length === 0 || running}
                    onClick={() => void report()}
                >
                    Report {chosen.length} as working
                </button>
            </div>
        </ModalDialog>
    );
}
