// The release notes between the installed version and a target version, from the mod's Mod DB
// details; collapsed, they sit in a closed disclosure.

import { useQuery } from "@tanstack/react-query";
import { moddbDetailsQuery } from "../installed/modQueries";
import { errorMessage } from "../lib/errorMessage";
import { countedWord, gameVersionRange } from "../lib/words";
import { changelogRange } from "./changelogRange";

export interface ChangelogViewProps {
    modId: string;
    installed: string | null;
    target: string;
    collapsed: boolean;
}

export function ChangelogView({ modId, installed, target, collapsed }: ChangelogViewProps) {
    const details = useQuery(moddbDetailsQuery(modId));
    if (details.isPending) return collapsed ? null : <p className="changelog__note">Loading changes…</p>;
    if (details.isError) return <p className="changelog__error">{errorMessage(details.error)}</p>;
    const releases = changelogRange(installed, target, details.data.info?.releases ?? []);
    if (releases.length === 0) return collapsed ? null : <p className="changelog__note">No changelog.</p>;
    const sections = releases.map((release) => (
        <section key={release.version} className="changelog__release">
            <h4>
                {release.version}
                {release.gameVersions.length > 0 ? ` · for ${gameVersionRange(release.gameVersions)}` : ""}
            </h4>
            {release.changelog ? <pre className="changelog__text">{release.changelog}</pre> : <p>No notes.</p>}
        </section>
    ));
    if (!collapsed) return <div className="changelog">{sections}</div>;
    return (
        <details className="changelog changelog--collapsed">
            <summary>Changelog ({countedWord(releases.length, "version")})</summary>
            {sections}
        </details>
    );
}
