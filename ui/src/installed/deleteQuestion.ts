// The question asked before mods go to the system's bin.

import type { Os } from "../bindings";
import type { QuestionOptions } from "../shell/nativeDialogs";

export function deleteQuestion(names: readonly string[], os: Os): string {
    const what = names.length === 1 ? `"${names[0]}"` : `${names.length} mods`;
    const bin = os === "windows" ? "Recycle Bin" : "Trash";
    return `Move ${what} to the ${bin}?`;
}

export const DELETE_QUESTION_OPTIONS: QuestionOptions = {
    title: "Delete mods",
    kind: "warning",
    okLabel: "Delete",
    cancelLabel: "Cancel",
};
