// One remembered launch of a world in the details: when, with which game version and from where,
// the list it matched (with how the versions differed) or the mods it had, and a folding part
// with the differences and the mods.

import type { WorldLaunch } from "../bindings";
import { Icon } from "../controls/Icon";
import { formatDateTime } from "../lib/formatDates";
import { differenceText, launchDetailsTitle, launchModText, launchSourceText, unmatchedModsText } from "./worldTexts";

export function LaunchRow({ launch }: { launch: WorldLaunch }) {
    const match = launch.matched;
    const difference = match ? differenceText(match) : null;
    const source = launchSourceText(launch);
    return (
        <li className="world-launch">
            <div className="world-launch__head">
                <span>{formatDateTime(launch.atMs)}</span>
                {source ? <span className="world-launch__source">{source}</span> : null}
            </div>
            <div className="world-launch__list">
                {match ? (
                    <>
                        <Icon name="lists" size={14} />
                        <span>{match.name}</span>
                        {difference ? (
                            <span className={match.status === "olderVersions" ? "badge badge--update" : "badge"}>{difference}</span>
                        ) : null}
                    </>
                ) : (
                    <span>{unmatchedModsText(launch.mods)}</span>
                )}
            </div>
            {launch.mods.length > 0 ? (
                <details className="world-launch__mods">
                    <summary>{launchDetailsTitle(launch)}</summary>
                    <ul>
                        {match?.differences.map((entry) => (
                            <li key={`difference-${entry.modId}`} className="world-launch__difference">
                                {entry.name}: {entry.used} (modlist has {entry.listed})
                            </li>
                        ))}
                        {launch.mods.map((mod) => (
                            <li key={mod.modId}>{launchModText(mod)}</li>
                        ))}
                    </ul>
                </details>
            ) : null}
        </li>
    );
}
