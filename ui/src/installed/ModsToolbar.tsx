// The toolbar over the table: search, the results count, the row size, the modlist flows, the last check, "Check
// for updates" and "Manage updates".

import type { ReactNode } from "react";
import type { ModDbStatus } from "../bindings";
import { RowSizeSelector } from "../controls/RowSizeSelector";
import type { RowSize } from "../lib/rowSizes";
import { checkStatusText } from "./checkStatus";
import "../controls/fields.css";

export interface ModsToolbarProps {
    search: string;
    onSearch: (text: string) => void;
    shown: number;
    total: number;
    rowSize: RowSize;
    onRowSize: (size: RowSize) => void;
    checking: boolean;
    status: ModDbStatus | undefined;
    offlineMode: boolean;
    busy: boolean;
    onCheck: () => void;
    /** Mods with an offer that are not left out of updates. */
    updatable: number;
    onManageUpdates: () => void;
    /** The "Modlists" group ("Load a modlist…", "Save current mods…"). */
    modlists?: ReactNode;
}

export function ModsToolbar(props: ModsToolbarProps) {
    const { search, shown, total, checking, busy, offlineMode, updatable } = props;
    return (
        <div className="mods-toolbar">
            <input
                type="search"
                className="text-field mods-toolbar__search"
                placeholder="Search mods"
                aria-label="Search installed mods"
                value={search}
                onChange={(event) => props.onSearch(event.target.value)}
            />
            <span className="mods-toolbar__count">{shown === total ? "" : `${shown} of ${total} mods`}</span>
            <RowSizeSelector value={props.rowSize} onChange={props.onRowSize} />
            {props.modlists}
            <span className="mods-toolbar__spacer" />
            <span className="mods-toolbar__check">{checkStatusText(checking, props.status, Date.now())}</span>
            <button
                type="button"
                className="button"
                disabled={checking || busy || offlineMode}
                title={offlineMode ? "Offline mode is on" : undefined}
                onClick={props.onCheck}
            >
                Check for updates
            </button>
            <button
                type="button"
                className="button button--primary"
                disabled={updatable === 0 || busy}
                onClick={props.onManageUpdates}
            >
                {updatable > 0 ? `Manage updates (${updatable})` : "Manage updates"}
            </button>
        </div>
    );
}
