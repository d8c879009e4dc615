// The Load modlist dialog, the one place where a modlist is applied to the installed mods. It
// shows a preview of what the chosen mode would change, applies the list with progress and a stop
// button, and ends with a report. With Quick switch settings and their start flag it skips the
// review once: it waits for the Switch preview and applies at once, falling back to the review
// when the preview failed or holds a group conflict the player never resolved. The two progress
// events are listened to only while the dialog is open.

import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import {
    commandBindings,
    eventBindings,
    unwrapResult,
    type ApplyReport,
    type LoadMode,
    type ModlistKind,
    type ModlistPreview,
    type ModlistProgress,
    type ModlistSource,
    type Os,
} from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { DialogActions, ModalDialog } from "../controls/ModalDialog";
import { errorMessage } from "../lib/errorMessage";
import { useEventWhileActive } from "../lib/useEventWhileActive";
import { countedWord } from "../lib/words";
import { barValue, initialMode, LOAD_MODES, planLines, reportSummary } from "./loadTexts";
import { previewQuery } from "./modlistQueries";
import { preferenceAfterSwitch, readPreference, type QuickSwitchPreference } from "./quickSwitch";
import { showFailure } from "./useModlistMutations";
import "./modlists.css";

export interface QuickSwitchSettings {
    /** Start at once (the player chose "Quick switch"). */
    start: boolean;
    preference: QuickSwitchPreference;
    onPreference: (preference: QuickSwitchPreference) => void;
    /** A finished Quick switch: its report, or null when nothing needed to change. */
    onFinished: (report: ApplyReport | null) => void;
}

export interface LoadFollowUp {
    label: string;
    run: (report: ApplyReport | null) => void;
}

export interface LoadModlistDialogProps {
    os: Os;
    source: ModlistSource;
    kind: ModlistKind | null;
    title: string;
    initialMode?: LoadMode;
    quickSwitch?: QuickSwitchSettings;
    followUp?: LoadFollowUp;
    onShowBackup?: (backupId: string) => void;
    onClose: () => void;
}

interface ApplyArgs {
    mode: LoadMode;
    importConfigs: boolean;
}

function PreviewBody({ preview, mode, useConfigs }: { preview: ModlistPreview; mode: LoadMode; useConfigs: boolean }) {
    const { plan } = preview;
    const lines = planLines(preview, useConfigs);
    const changing = plan.install.length + plan.changeVersion.length;
    const sources = [
        preview.fromLibrary > 0 ? `${preview.fromLibrary} from your mod library` : null,
        preview.toDownload > 0 ? `${preview.toDownload} to download` : null,
    ].filter(Boolean);
    return (
        <>
            <p>
                {countedWord(preview.modCount, "mod")} in the list
                {!preview.hasVersions && mode !== "statesOnly" ? " · newest versions" : ""}
            </p>
            {changing > 0 && sources.length > 0 && <p>{sources.join(" · ")}</p>}
            {lines.length === 0 ? (
                <p>Your mods already match this list.</p>
            ) : (
                <ul className="load-dialog__plan">
                    {lines.map((line) => (
                        <li key={line}>{line}</li>
                    ))}
                </ul>
            )}
            {plan.remove.length > 0 && (
                <details>
                    <summary>Mods to remove</summary>
                    <ul>
                        {plan.remove.map((mod) => (
                            <li key={mod.key}>{mod.name}</li>
                        ))}
                    </ul>
                </details>
            )}
            {plan.install.length > 0 && (
                <details>
                    <summary>Mods to install</summary>
                    <ul>
                        {plan.install.map((mod) => (
                            <li key={mod.modId}>{mod.version ? `${mod.modId} ${mod.version}` : mod.modId}</li>
                        ))}
                    </ul>
                </details>
            )}
            {plan.changeVersion.length > 0 && (
                <details>
                    <summary>Version changes</summary>
                    <ul>
                        {plan.changeVersion.map((change) => (
                            <li key={change.key}>{`${change.name}: ${change.from ?? "?"} → ${change.to}`}</li>
                        ))}
                    </ul>
                </details>
            )}
        </>
    );
}

export function LoadModlistDialog(props: LoadModlistDialogProps) {
    const { os, source, kind, title, quickSwitch, followUp } = props;
    const client = useQueryClient();
    const [mode, setMode] = useState<LoadMode>(() =>
        quickSwitch?.start ? "replace" : initialMode(kind, props.initialMode),
    );
    const preference = quickSwitch?.preference ?? readPreference();
    const [useConfigs, setUseConfigs] = useState(preference !== "keep-configs");
    const [quickTicked, setQuickTicked] = useState(!!quickSwitch && preference !== "review");
    const [autoPending, setAutoPending] = useState(!!quickSwitch?.start);
    const autoTried = useRef(false);
    const [progress, setProgress] = useState<ModlistProgress | null>(null);
    const [percent, setPercent] = useState<number | null>(null);
    const [report, setReport] = useState<ApplyReport | null>(null);

    const preview = useQuery(previewQuery(source, mode));
    const apply = useMutation<ApplyReport, unknown, ApplyArgs>({
        mutationFn: ({ mode: applyMode, importConfigs }) =>
            unwrapResult(commandBindings.applyModlist(source, applyMode, importConfigs)),
        onMutate: () => {
            setProgress(null);
            setPercent(null);
        },
        onError: showFailure,
        onSettled: (result) => cacheEffects.modlistApplied(client, result),
    });
    const applying = apply.isPending;

    useEventWhileActive(eventBindings.modlistProgress, (payload) => {
        setProgress(payload);
        setPercent(null);
    });
    useEventWhileActive(eventBindings.updateProgress, (payload) => {
        if (payload.stage === "downloading" && payload.percent !== null) setPercent(payload.percent);
    });

    const runApply = (applyMode: LoadMode, importConfigs: boolean, quick: boolean) => {
        apply.mutate(
            { mode: applyMode, importConfigs },
            {
                onSuccess: (result) => {
                    if (quick && !result.cancelled) {
                        quickSwitch?.onFinished(result);
                        return;
                    }
                    setReport(result);
                    if (!quick && followUp && !result.cancelled && result.failures.length === 0) followUp.run(result);
                },
            },
        );
    };

    // The automatic start runs once, when the Switch preview is no longer loading.
    useEffect(() => {
        if (!autoPending || autoTried.current || preview.isFetching) return;
        autoTried.current = true;
        setAutoPending(false);
        const data = preview.data;
        if (!data || preview.isError || data.conflicts.some((conflict) => !conflict.resolvedByUser)) return;
        if (planLines(data, useConfigs).length === 0) {
            quickSwitch?.onFinished(null);
            return;
        }
        runApply("replace", useConfigs, true);
    }, [autoPending, preview.isFetching, preview.data, preview.isError]);

    const data = preview.data;
    const lines = data ? planLines(data, useConfigs) : [];

    const applyByHand = () => {
        if (quickSwitch && mode === "replace" && data) {
            quickSwitch.onPreference(
                preferenceAfterSwitch(preference, quickTicked, data.configFiles.length > 0, useConfigs),
            );
        }
        runApply(mode, useConfigs, false);
    };

    if (applying) {
        const value = barValue(progress, percent);
        return (
            <ModalDialog title={`Load "${title}"`} busy onClose={() => {}} className="load-dialog">
                <p>{progress ? `${progress.label}…` : "Starting…"}</p>
                <progress max={1} value={value ?? undefined} aria-label="Loading progress" data-value={value ?? ""} />
                {progress && <p>{`Step ${progress.step} of ${progress.total}`}</p>}
                <DialogActions>
                    <button type="button" className="button" onClick={() => void commandBindings.cancelUpdates()}>
                        Stop after this one
                    </button>
                </DialogActions>
            </ModalDialog>
        );
    }

    if (report) {
        const problems = report.failures.length > 0;
        return (
            <ModalDialog
                title={problems ? `Loaded "${title}" with problems` : `Loaded "${title}"`}
                onClose={props.onClose}
                className="load-dialog"
            >
                <p>{reportSummary(report, os)}</p>
                {report.cancelled && <p>Stopped early.</p>}
                {problems && (
                    <>
                        <p>These didn't work:</p>
                        <ul>
                            {report.failures.map((failure) => (
                                <li key={failure}>{failure}</li>
                            ))}
                        </ul>
                    </>
                )}
                {report.skipped.length > 0 && (
                    <>
                        <p>Left as they are:</p>
                        <ul>
                            {report.skipped.map((entry) => (
                                <li key={entry}>{entry}</li>
                            ))}
                        </ul>
                    </>
                )}
                <DialogActions>
                    {report.backupId && props.onShowBackup && (
                        <button type="button" className="button" onClick={() => props.onShowBackup?.(report.backupId!)}>
                            Show backup of previous mods
                        </button>
                    )}
                    {followUp && !report.cancelled && (
                        <button type="button" className="button" onClick={() => followUp.run(report)}>
                            {followUp.label}
                        </button>
                    )}
                    <button type="button" className="button button--primary" onClick={props.onClose}>
                        Close
                    </button>
                </DialogActions>
            </ModalDialog>
        );
    }

    if (autoPending) {
        return (
            <ModalDialog title={`Load "${title}"`} onClose={props.onClose} className="load-dialog">
                <p>Checking what would change…</p>
                <DialogActions>
                    <button type="button" className="button" onClick={props.onClose}>
                        Cancel
                    </button>
                </DialogActions>
            </ModalDialog>
        );
    }

    const unresolved = data?.conflicts.length ?? 0;
    return (
        <ModalDialog title={`Load "${title}"`} onClose={props.onClose} className="load-dialog">
            <fieldset className="load-dialog__modes">
                <legend className="visually-hidden">How to load it</legend>
                {LOAD_MODES.map((choice) => (
                    <label key={choice.mode} className="load-dialog__mode">
                        <input
                            type="radio"
                            name="load-mode"
                            checked={mode === choice.mode}
                            onChange={() => setMode(choice.mode)}
                        />
                        <span className="load-dialog__label">{choice.label}</span>
                        <span className="load-dialog__hint">{choice.hint}</span>
                    </label>
                ))}
            </fieldset>
            {preview.isFetching && !data && <p>Checking what would change…</p>}
            {preview.isError && <p className="ml-notice ml-notice--error">{errorMessage(preview.error)}</p>}
            {data && <PreviewBody preview={data} mode={mode} useConfigs={useConfigs} />}
            {data && data.configFiles.length > 0 && (
                <label className="load-dialog__check">
                    <input type="checkbox" checked={useConfigs} onChange={(event) => setUseConfigs(event.target.checked)} />
                    {`Use the list's config files (${data.configFiles.length})`}
                </label>
            )}
            {unresolved > 0 && <p>{`${countedWord(unresolved, "mod")} listed differently in the group.`}</p>}
            {data && data.plan.skipped.length > 0 && <p>{`Can't change: ${data.plan.skipped.join(", ")}`}</p>}
            {quickSwitch && mode === "replace" && (
                <label className="load-dialog__check">
                    <input type="checkbox" checked={quickTicked} onChange={(event) => setQuickTicked(event.target.checked)} />
                    Use Quick switch from now on
                    <span className="load-dialog__hint">Skip this step next time.</span>
                </label>
            )}
            <DialogActions>
                {lines.length > 0 && <span className="load-dialog__note">Your current mods are backed up first.</span>}
                <button type="button" className="button" onClick={props.onClose}>
                    Cancel
                </button>
                {followUp && data && lines.length === 0 ? (
                    <button type="button" className="button button--primary" onClick={() => followUp.run(null)}>
                        {followUp.label}
                    </button>
                ) : (
                    <button
                        type="button"
                        className="button button--primary"
                        disabled={!data || lines.length === 0}
                        onClick={applyByHand}
                    >
                        {mode === "replace" ? "Switch" : "Load"}
                    </button>
                )}
            </DialogActions>
        </ModalDialog>
    );
}
