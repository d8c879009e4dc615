// The copies of a world file in its details: one row per copy with restore and delete, and the
// copy from before the last restore with "Undo restore…".

import type { WorldSummary } from "../bindings";
import { Icon } from "../controls/Icon";
import { formatBytes } from "../lib/formatNumbers";
import type { WorldActions } from "./useWorldActions";
import { copyRows } from "./worldCopies";

export function CopiesTable({ world, actions }: { world: WorldSummary; actions: WorldActions }) {
    const rows = copyRows(world);
    if (rows.length === 0) return <p className="world-details__empty">None yet. Playing from here makes one first.</p>;
    return (
        <table className="world-copies" aria-label="Backups">
            <tbody>
                {rows.map((row) => (
                    <tr key={row.file}>
                        <td>{row.label}</td>
                        <td>{row.sizeBytes === null ? "" : formatBytes(row.sizeBytes)}</td>
                        <td className="world-copies__actions">
                            <button
                                type="button"
                                className="button button--small"
                                disabled={actions.busy}
                                onClick={() => actions.change({ kind: "restore", world, row })}
                            >
                                {row.restoreLabel}
                            </button>
                            <button
                                type="button"
                                className="button button--small button--icon"
                                aria-label="Delete copy"
                                title="Delete copy"
                                disabled={actions.busy}
                                onClick={() => actions.change({ kind: "delete", world, row })}
                            >
                                <Icon name="trash" size={14} />
                            </button>
                        </td>
                    </tr>
                ))}
            </tbody>
        </table>
    );
}
