// The copies of a world file: the rows of the details' table and the questions before a restore
// or a delete. The copy kept from before the last restore has a fixed file name.

import type { WorldSummary } from "../bindings";
import { formatDateTime } from "../lib/formatDates";

export const BEFORE_RESTORE_FILE = "before-restore.vcdbs";

export interface CopyRow {
    file: string;
    /** The row's first cell. */
    label: string;
    /** The moment as the questions put it: a date and time, or "before your last restore". */
    moment: string;
    sizeBytes: number | null;
    restoreLabel: string;
}

export function copyRows(world: WorldSummary): CopyRow[] {
    const rows: CopyRow[] = world.backups.map((backup) => {
        const when = formatDateTime(backup.createdMs);
        return { file: backup.file, label: when, moment: when, sizeBytes: backup.sizeBytes, restoreLabel: "Restore…" };
    });
    if (world.hasBeforeRestore) {
        rows.push({
            file: BEFORE_RESTORE_FILE,
            label: "Before your last restore",
            moment: "before your last restore",
            sizeBytes: null,
            restoreLabel: "Undo restore…",
        });
    }
    return rows;
}

function isBeforeRestore(row: CopyRow): boolean {
    return row.file === BEFORE_RESTORE_FILE;
}

export function restoreQuestion(world: WorldSummary, row: CopyRow): string {
    const when = isBeforeRestore(row) ? row.moment : `on ${row.moment}`;
    return `Put back "${world.name}" as it was ${when}?\n\nThe world as it is now is kept, so you can undo this.`;
}

export function deleteQuestion(world: WorldSummary, row: CopyRow): string {
    return `Delete the copy of "${world.name}" from ${row.moment}? This can't be undone.`;
}
