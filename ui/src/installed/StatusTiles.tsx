// The status tiles above the table: one toggle per status filter with its count.

import type { InstalledMod } from "../bindings";
import { Icon } from "../controls/Icon";
import type { IconName } from "../lib/iconNames";
import { hasProblems } from "./modStatus";
import type { StatusFilter, Summaries } from "./shownMods";

interface Tile {
    filter: StatusFilter;
    label: string;
    icon: IconName;
    count: number;
}

export function statusTiles(mods: readonly InstalledMod[], summaries: Summaries): Tile[] {
    const enabled = mods.filter((mod) => mod.isActive).length;
    return [
        { filter: "all", label: "Installed", icon: "library", count: mods.length },
        { filter: "active", label: "Enabled", icon: "check", count: enabled },
        { filter: "disabled", label: "Disabled", icon: "panel", count: mods.length - enabled },
        {
            filter: "updates",
            label: "Updates",
            icon: "update",
            count: mods.filter((mod) => !!summaries.get(mod.key)?.update).length,
        },
        { filter: "problems", label: "Problems", icon: "warning", count: mods.filter(hasProblems).length },
    ];
}

export interface StatusTilesProps {
    mods: readonly InstalledMod[];
    summaries: Summaries;
    filter: StatusFilter;
    onFilter: (filter: StatusFilter) => void;
}

export function StatusTiles({ mods, summaries, filter, onFilter }: StatusTilesProps) {
    return (
        <div className="status-tiles" role="group" aria-label="Filter installed mods by status">
            {statusTiles(mods, summaries).map((tile) => (
                <button
                    key={tile.filter}
                    type="button"
                    className={`status-tile status-tile--${tile.filter}`}
                    aria-pressed={tile.filter === filter}
                    onClick={() => onFilter(tile.filter)}
                >
                    <Icon name={tile.icon} />
                    <span className="status-tile__count">{tile.count}</span>
                    <span className="status-tile__label">{tile.label}</span>
                </button>
            ))}
        </div>
    );
}
