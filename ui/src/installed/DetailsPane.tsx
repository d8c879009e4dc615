// The details pane ("Mod details") of the selected mods: empty, several, or one.

import type { Ref } from "react";
import type { InstalledMod, Os } from "../bindings";
import { OneModDetails } from "./OneModDetails";
import type { ModPageActions } from "./pageActions";
import { SeveralModsDetails } from "./SeveralModsDetails";
import type { Summaries } from "./shownMods";

export interface DetailsPaneProps {
    os: Os;
    /** The selected mods in the order of the installed list. */
    mods: InstalledMod[];
    summaries: Summaries;
    progress: ReadonlyMap<string, string>;
    actions: ModPageActions;
    /** The pane itself, which takes focus when a row's details are opened from the keyboard. */
    paneRef?: Ref<HTMLElement>;
}

export function DetailsPane({ os, mods, summaries, progress, actions, paneRef }: DetailsPaneProps) {
    return (
        <aside ref={paneRef} className="details-pane" aria-label="Mod details" tabIndex={-1}>
            {mods.length === 0 ? (
                <div className="mod-details mod-details--none">
                    <h2>Mod details</h2>
                    <p>Select a mod.</p>
                </div>
            ) : mods.length === 1 ? (
                <OneModDetails
                    key={mods[0]!.key}
                    os={os}
                    mod={mods[0]!}
                    summary={summaries.get(mods[0]!.key)}
                    progress={progress.get(mods[0]!.key)}
                    actions={actions}
                />
            ) : (
                <SeveralModsDetails mods={mods} summaries={summaries} actions={actions} />
            )}
        </aside>
    );
}
