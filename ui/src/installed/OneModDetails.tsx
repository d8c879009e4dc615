// The details pane for one mod: its head, what keeps it from loading, the fix-dependencies
// block, its description, the actions, its update progress, the Mod DB section and "About this
// file", with the players' reports between. Names, authors and descriptions are shown as text only.

import { useEffect, useState } from "react";
import type { InstalledMod, ModDbSummary, Os } from "../bindings";
import { DetailsCloseButton } from "../controls/DetailsCloseButton";
import { AboutThisFile } from "./AboutThisFile";
import { missingDependencyLine } from "./dependencyText";
import { FixDependencies } from "./FixDependencies";
import { ModDbPanel } from "./ModDbPanel";
import { ReportsPanel } from "../community/ReportsPanel";
import { ModIcon } from "./ModIcon";
import { isManageable, modStatus, statusText } from "./modStatus";
import type { ModPageActions } from "./pageActions";

export interface OneModDetailsProps {
    os: Os;
    mod: InstalledMod;
    summary: ModDbSummary | undefined;
    progress: string | undefined;
    actions: ModPageActions;
}

function ProblemAlert({ mod }: { mod: InstalledMod }) {
    if (!mod.error && !mod.loadError) return null;
    return (
        <div className="details-alert" role="alert">
            <strong>{mod.error ? "This mod can't be used" : "This mod won't load"}</strong>
            {mod.missingDependencies.length > 0 ? (
                mod.missingDependencies.map((dependency) => <p key={dependency.modId}>{missingDependencyLine(dependency)}</p>)
            ) : (
                <p>{mod.error ?? mod.loadError}</p>
            )}
        </div>
    );
}

export function OneModDetails({ os, mod, summary, progress, actions }: OneModDetailsProps) {
    const [commandFailure, setCommandFailure] = useState<string | null>(null);
    useEffect(() => setCommandFailure(null), [mod.key]);
    const fixResult = actions.fixResult?.key === mod.key ? actions.fixResult : null;
    const fixing = actions.fixingKey === mod.key;
    const showFix =
        (!mod.error && (mod.missingDependencies.length > 0 || mod.dependencyHasErrors)) || fixResult !== null;
    const offer = summary?.update ?? null;
    const manageable = isManageable(mod);
    const { busy } = actions;
    const byline = mod.authors.length > 0 ? ` · by ${mod.authors.join(", ")}` : "";
    return (
        <div className="mod-details mod-details--one">
            <div className="mod-details__head">
                <ModIcon os={os} iconKey={mod.iconKey} name={mod.name} size={48} />
                <div className="mod-details__title">
                    <h2>{mod.name}</h2>
                    <p>
                        {mod.version ? `v${mod.version}` : "Version unknown"}
                        {byline}
                    </p>
                    <span className={`status-pill status-pill--${modStatus(mod)}`}>{statusText(mod)}</span>
                </div>
                <DetailsCloseButton onClose={actions.clearSelection} />
            </div>
            <ProblemAlert mod={mod} />
            {showFix ? (
                <FixDependencies
                    running={fixing}
                    busy={busy}
                    report={fixResult?.report ?? null}
                    onFix={() => actions.fixDependencies(mod)}
                />
            ) : null}
            {mod.description ? <p className="mod-details__description">{mod.description}</p> : null}
            <div className="mod-details__actions">
                {manageable ? (
                    <button
                        type="button"
                        className={mod.isActive ? "button" : "button button--primary"}
                        disabled={busy}
                        onClick={() => actions.switchMods([mod], !mod.isActive)}
                    >
                        {mod.isActive ? "Disable" : "Enable"}
                    </button>
                ) : null}
                {offer ? (
                    <button type="button" className="button button--primary" title={offer.message} onClick={() => actions.update([mod])}>
                        Update to {offer.version}
                    </button>
                ) : null}
                {mod.modId && actions.editConfig ? (
                    <button type="button" className="button" onClick={() => actions.editConfig!(mod)}>
                        Config
                    </button>
                ) : null}
                <button type="button" className="button" onClick={() => void actions.reveal(mod).then(setCommandFailure)}>
                    Folder
                </button>
                {mod.website ? (
                    <button
                        type="button"
                        className="button"
                        title={mod.website}
                        onClick={() => void actions.openWebsite(mod).then(setCommandFailure)}
                    >
                        Website
                    </button>
                ) : null}
                <span className="mod-details__spacer" />
                <button type="button" className="button button--danger" onClick={() => actions.remove([mod])}>
                    Delete…
                </button>
            </div>
            {progress ? <p className="mod-details__progress">{progress}</p> : null}
            {commandFailure ? <p className="mod-details__failure">{commandFailure}</p> : null}
            {mod.modId && mod.version ? <ReportsPanel modId={mod.modId} version={mod.version} /> : null}
            {mod.modId ? (
                <ModDbPanel
                    mod={mod}
                    summary={summary}
                    busy={busy}
                    preferencesRunning={actions.preferencesRunning}
                    onPreferences={actions.preferences}
                    onInstallVersion={(version) => actions.installVersion(mod, version)}
                />
            ) : null}
            <AboutThisFile mod={mod} />
        </div>
    );
}
