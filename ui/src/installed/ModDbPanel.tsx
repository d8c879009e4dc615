// The "Mod DB" section of one mod's details: the latest version and the mod's figures, whether it
// is included in updates, skipping the offered version, installing another version, the
// collapsed changelog and the details' own error.

import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import type { InstalledMod, ModDbSummary } from "../bindings";
import { Icon } from "../controls/Icon";
import { formatDate } from "../lib/formatDates";
import { formatCount } from "../lib/formatNumbers";
import { gameVersionRange } from "../lib/words";
import { ChangelogView } from "../updates/ChangelogView";
import { moddbDetailsQuery } from "./modQueries";
import { releaseOptionLabel } from "./releaseChoice";
import { openUrl } from "./useModActions";
import "../controls/fields.css";

export interface ModDbPanelProps {
    mod: InstalledMod;
    summary: ModDbSummary | undefined;
    busy: boolean;
    preferencesRunning: boolean;
    onPreferences: (patch: { updateExcluded?: { modIds: string[]; on: boolean }; skip?: { modId: string; version: string | null } }) => void;
    onInstallVersion: (version: string) => void;
}

function Tile({ label, children }: { label: string; children: ReactNode }) {
    return (
        <div className="moddb-tile">
            <span className="moddb-tile__label">{label}</span>
            <span className="moddb-tile__value">{children}</span>
        </div>
    );
}

export function ModDbPanel(props: ModDbPanelProps) {
    const { mod, summary } = props;
    return (
        <section className="details-section moddb-panel" aria-label="Mod DB">
            <div className="details-section__head">
                <h3>Mod DB</h3>
                {summary?.pageUrl ? (
                    <button type="button" className="button button--small" onClick={() => void openUrl(summary.pageUrl!)}>
                        <Icon name="external" size={14} /> Open page
                    </button>
                ) : null}
            </div>
            {summary ? <ModDbSummaryView {...props} summary={summary} key={mod.key} /> : <p>Not found on the Mod DB.</p>}
        </section>
    );
}

function ModDbSummaryView({ mod, summary, busy, preferencesRunning, onPreferences, onInstallVersion }: ModDbPanelProps & { summary: ModDbSummary }) {
    const details = useQuery(moddbDetailsQuery(mod.modId));
    const [chosen, setChosen] = useState("");
    const info = details.data?.info ?? null;
    const cached = (details.data?.cachedVersions ?? []).map((entry) => entry.version);
    const offer = summary.update;
    const chosenRelease = info?.releases.find((release) => release.version === chosen) ?? null;
    const changelogTarget = chosen || offer?.version || null;
    return (
        <>
            <div className="moddb-tiles">
                <Tile label="Latest">
                    {summary.latestVersion ?? "—"}
                    {!offer && summary.latestVersion !== null && summary.latestVersion === mod.version ? (
                        <span className="moddb-tile__note"> You have it</span>
                    ) : null}
                    {offer ? <span className="moddb-tile__note moddb-tile__note--update"> Update available</span> : null}
                </Tile>
                {summary.downloads !== null ? <Tile label="Downloads">{formatCount(summary.downloads)}</Tile> : null}
                {info?.lastReleasedMs ? <Tile label="Last release">{formatDate(info.lastReleasedMs)}</Tile> : null}
            </div>
            {summary.latestCompatibleVersion && summary.latestCompatibleVersion !== summary.latestVersion ? (
                <p>Newest for your game version: {summary.latestCompatibleVersion}</p>
            ) : null}
            {summary.installedMayBeIncompatible ? (
                <p className="details-warning">
                    Made for {gameVersionRange(summary.installedReleaseGameVersions)}, not your game version.
                </p>
            ) : null}
            <label className="check-row">
                <input
                    type="checkbox"
                    checked={!summary.excludedFromBulkUpdate}
                    disabled={preferencesRunning}
                    onChange={(event) =>
                        onPreferences({ updateExcluded: { modIds: [mod.modId], on: !event.target.checked } })
                    }
                />
                Include in updates
            </label>
            {offer ? (
                <button
                    type="button"
                    className="button"
                    disabled={preferencesRunning}
                    onClick={() => onPreferences({ skip: { modId: mod.modId, version: offer.version } })}
                >
                    Skip {offer.version}
                </button>
            ) : null}
            {summary.skippedVersion ? (
                <button
                    type="button"
                    className="button"
                    disabled={preferencesRunning}
                    onClick={() => onPreferences({ skip: { modId: mod.modId, version: null } })}
                >
                    Stop skipping {summary.skippedVersion}
                </button>
            ) : null}
            {info && info.releases.length > 0 ? (
                <div className="other-versions">
                    <label>
                        Other versions
                        <select className="text-field" value={chosen} onChange={(event) => setChosen(event.target.value)}>
                            <option value="">Choose a version…</option>
                            {info.releases.map((release) => (
                                <option key={release.version} value={release.version}>
                                    {releaseOptionLabel(release, mod.version, cached)}
                                </option>
                            ))}
                        </select>
                    </label>
                    <button
                        type="button"
                        className="button"
                        disabled={!chosen || chosen === mod.version || busy}
                        onClick={() => onInstallVersion(chosen)}
                    >
                        Install
                    </button>
                    {chosenRelease ? (
                        <p className="other-versions__about">
                            {chosenRelease.gameVersions.length > 0
                                ? `For ${gameVersionRange(chosenRelease.gameVersions)}. `
                                : ""}
                            Released {formatDate(chosenRelease.createdMs)}.
                        </p>
                    ) : null}
                </div>
            ) : null}
            {changelogTarget ? (
                <ChangelogView modId={mod.modId} installed={mod.version} target={changelogTarget} collapsed />
            ) : null}
            {details.data?.error ? <p className="details-warning">{details.data.error}</p> : null}
        </>
    );
}
