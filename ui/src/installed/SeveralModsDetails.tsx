// The details pane for several selected mods: what can be done to all of them, then their names.

import type { InstalledMod } from "../bindings";
import { DetailsCloseButton } from "../controls/DetailsCloseButton";
import { isManageable } from "./modStatus";
import type { ModPageActions } from "./pageActions";
import type { Summaries } from "./shownMods";

export interface SeveralModsDetailsProps {
    mods: InstalledMod[];
    summaries: Summaries;
    actions: ModPageActions;
}

export function SeveralModsDetails({ mods, summaries, actions }: SeveralModsDetailsProps) {
    const manageable = mods.filter(isManageable);
    const offered = mods.filter((mod) => !!summaries.get(mod.key)?.update);
    const modIds = mods.map((mod) => mod.modId).filter((id) => id !== "");
    const { busy } = actions;
    return (
        <div className="mod-details mod-details--several">
            <div className="mod-details__head">
                <h2>{mods.length} mods selected</h2>
                <DetailsCloseButton onClose={actions.clearSelection} />
            </div>
            <div className="mod-details__actions">
                <button type="button" className="button" disabled={busy} onClick={() => actions.switchMods(manageable, true)}>
                    Enable all
                </button>
                <button type="button" className="button" disabled={busy} onClick={() => actions.switchMods(manageable, false)}>
                    Disable all
                </button>
                {offered.length > 0 ? (
                    <button type="button" className="button button--primary" onClick={() => actions.update(offered)}>
                        Update {offered.length}
                    </button>
                ) : null}
                <button
                    type="button"
                    className="button"
                    disabled={actions.preferencesRunning}
                    onClick={() => actions.preferences({ updateExcluded: { modIds, on: true } })}
                >
                    Leave out of updates
                </button>
                <button
                    type="button"
                    className="button"
                    disabled={actions.preferencesRunning}
                    onClick={() => actions.preferences({ updateExcluded: { modIds, on: false } })}
                >
                    Include in updates
                </button>
                <button type="button" className="button button--danger" disabled={busy} onClick={() => actions.remove(mods)}>
                    Delete…
                </button>
            </div>
            <ul className="mod-details__names">
                {mods.map((mod) => (
                    <li key={mod.key}>{mod.name}</li>
                ))}
            </ul>
        </div>
    );
}
