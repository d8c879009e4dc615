// One folder of the "Game and data folders" section: its path and where it came from, and the
// buttons to open, change and reset it. A right click opens the same actions as a menu, with the
// copy entries that apply.

import type { ReactNode } from "react";
import type { DetectedPath } from "../bindings";
import { useActionMenu } from "../controls/ActionMenu";
import { copyToClipboard } from "../lib/clipboard";
import { PATH_SOURCE_LABELS } from "./settingsChoices";

export interface FolderCardProps {
    title: string;
    detected: DetectedPath | null;
    missingText: string;
    onOpen: () => void;
    changeLabel: string;
    onChange: () => void;
    /** The reset button, when one is offered. */
    reset?: { label: string; run: () => void };
    executable?: string | null;
    disabled?: boolean;
    children?: ReactNode;
}

export function FolderCard(props: FolderCardProps) {
    const { title, detected, missingText, onOpen, changeLabel, onChange, reset, executable, disabled } = props;
    const menu = useActionMenu();
    const openMenu = (event: React.MouseEvent) =>
        menu.open(event, title, [
            [
                detected && { label: "Open folder", run: onOpen, disabled: !detected.exists },
                { label: "Change folder…", run: onChange, disabled },
                reset && { label: reset.label, run: reset.run, disabled },
            ],
            [
                detected && { label: "Copy folder path", run: () => copyToClipboard(detected.path) },
                !!executable && { label: "Copy executable path", run: () => copyToClipboard(executable!) },
            ],
        ]);
    return (
        <section className="folder-card" aria-label={title} onContextMenu={openMenu}>
            <h3 className="folder-card__title">{title}</h3>
            {detected ? (
                <>
                    <code className="folder-card__path">{detected.path}</code>
                    <div className="folder-card__source">
                        {PATH_SOURCE_LABELS[detected.source]}
                        {detected.exists ? "" : " · doesn't exist yet"}
                    </div>
                </>
            ) : (
                <div className="folder-card__missing">{missingText}</div>
            )}
            {executable ? (
                <div className="folder-card__executable">
                    Executable <code>{executable}</code>
                </div>
            ) : null}
            <div className="folder-card__actions">
                {detected ? (
                    <button type="button" className="button button--small" disabled={!detected.exists} onClick={onOpen}>
                        Open folder
                    </button>
                ) : null}
                <button type="button" className="button button--small" disabled={disabled} onClick={onChange}>
                    {changeLabel}
                </button>
                {reset ? (
                    <button type="button" className="button button--small" disabled={disabled} onClick={reset.run}>
                        {reset.label}
                    </button>
                ) : null}
            </div>
        </section>
    );
}
