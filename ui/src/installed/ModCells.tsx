// The cells of one row of the installed mods table, by column id.

import type { MouseEvent, ReactNode } from "react";
import type { InstalledMod, ModDbSummary, Os } from "../bindings";
import { Icon } from "../controls/Icon";
import { ToggleSwitch } from "../controls/ToggleSwitch";
import { formatDate, formatDateTime } from "../lib/formatDates";
import { isManageable, shownLatestVersion, statusText } from "./modStatus";
import { ModIcon } from "./ModIcon";

export interface CellContext {
    os: Os;
    mod: InstalledMod;
    summary: ModDbSummary | undefined;
    progress: string | undefined;
    busy: boolean;
    iconSize: number;
    /** The row holds the table's tab stop, so its controls are in the Tab order. */
    tabbable: boolean;
    /** The columns shown in their compact form for lack of room (the date without its time, the name wrapped). */
    compact: ReadonlySet<string>;
    onSwitch: (mod: InstalledMod, active: boolean) => void;
    onUpdate: (mod: InstalledMod) => void;
}

const stopRowClick = (event: MouseEvent) => event.stopPropagation();

function LatestCell({ summary, progress, busy, mod, tabbable, onUpdate }: CellContext) {
    if (progress) return <span className="mod-cell__progress">{progress}</span>;
    const offer = summary?.update;
    if (offer) {
        return (
            <button
                type="button"
                className={`mod-update-button${offer.compatible ? "" : " mod-update-button--warning"}`}
                title={`${offer.message}. Click to update.`}
                disabled={busy}
                tabIndex={tabbable ? undefined : -1}
                onClick={(event) => {
                    event.stopPropagation();
                    onUpdate(mod);
                }}
            >
                <Icon name="update" size={14} />
                {offer.version}
            </button>
        );
    }
    const latest = shownLatestVersion(summary);
    if (!latest) return null;
    if (summary?.installedMayBeIncompatible) {
        return (
            <span
                className="mod-cell__warning"
                title={`The installed version is tagged for ${summary.installedReleaseGameVersions.join(", ")}`}
            >
                {latest}
            </span>
        );
    }
    const skipped = summary?.skippedVersion;
    return (
        <span className="mod-cell__muted" title={skipped ? `Skipping ${skipped}` : undefined}>
            {latest}
            {skipped ? " (skipped)" : ""}
        </span>
    );
}

export function modCell(id: string, context: CellContext): ReactNode {
    const { mod, summary } = context;
    switch (id) {
        case "active":
            return (
                <ToggleSwitch
                    label={`${mod.isActive ? "Disable" : "Enable"} ${mod.name}`}
                    checked={mod.isActive}
                    disabled={context.busy || !isManageable(mod)}
                    onClick={stopRowClick}
                    tabIndex={context.tabbable ? undefined : -1}
                    onChange={(active) => context.onSwitch(mod, active)}
                />
            );
        case "name":
            return (
                <div className={context.compact.has("name") ? "mod-cell__name mod-cell__name--wrapped" : "mod-cell__name"} title={mod.sourcePath}>
                    <ModIcon os={context.os} iconKey={mod.iconKey} name={mod.name} size={context.iconSize} />
                    <div className="mod-cell__name-text">
                        <span className="mod-cell__title">{mod.name}</span>
                        <span className="mod-cell__id">{mod.modId}</span>
                    </div>
                </div>
            );
        case "version":
            return mod.version ?? "—";
        case "latest":
            return <LatestCell {...context} />;
        case "authors": {
            const authors = mod.authors.join(", ");
            return <span title={authors}>{authors}</span>;
        }
        case "tags":
            return (summary?.tags ?? []).join(", ");
        case "side":
            return mod.side ?? "";
        case "modified": {
            const when = mod.modifiedMs ?? null;
            const shown = context.compact.has("modified") ? formatDate(when) : formatDateTime(when);
            return <span title={when === null ? undefined : new Date(when).toLocaleString()}>{shown}</span>;
        }
        case "status":
            return <span title={mod.error ?? mod.loadError ?? undefined}>{statusText(mod)}</span>;
        default:
            return null;
    }
}
