// Moving the manager folder: the confirmation, the move itself, the message that says where it
// went, then the restart. Declining the question changes nothing.

import { commandBindings, unwrapResult } from "../app/commands";
import type { Os } from "../bindings";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { askQuestion, showMessage } from "../shell/nativeDialogs";
import { managerFolderTarget } from "./settingsChoices";

export function moveQuestion(target: string): string {
    return (
        `Move the manager folder to\n${target}?\n\n` +
        "Files with the same name there are replaced. The manager restarts afterwards."
    );
}

/** `parent` null moves back to the default location. */
export async function moveManagerFolder(parent: string | null, os: Os): Promise<void> {
    const target = parent === null ? "the default location" : managerFolderTarget(parent, os);
    const confirmed = await askQuestion(moveQuestion(target), {
        title: "Move manager folder",
        kind: "warning",
        okLabel: "Move and restart",
        cancelLabel: "Cancel",
    });
    if (!confirmed) return;
    let moved;
    try {
        moved = await unwrapResult(commandBindings.moveManagerFolder(parent));
    } catch (failure) {
        toast.error(errorMessage(failure));
        return;
    }
    const message = moved.oldFolderLeft
        ? `Moved to ${moved.folder}. Some files were in use and stayed in the old folder.`
        : `Moved to ${moved.folder}. The manager restarts now.`;
    await showMessage(message, { title: "Manager folder moved" });
    await commandBindings.restartApp();
}
