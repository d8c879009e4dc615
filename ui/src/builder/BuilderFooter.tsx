// The builder's footer: how many mods, whether there are unsaved changes, "Cancel" and the save
// button with the reason it is off.

import type { BuilderState } from "./builderDraft";

export interface BuilderFooterProps {
    draft: BuilderState;
    unsaved: boolean;
    saving: boolean;
    onCancel: () => void;
    onSave: () => void;
}

function countText(count: number): string {
    return count === 1 ? "1 mod" : `${count} mods`;
}

/** Why saving is off, if it is; a saved list without changes has nothing to say. */
export function saveBlock(draft: BuilderState, unsaved: boolean): { blocked: boolean; reason?: string } {
    if (draft.entries.length === 0) return { blocked: true, reason: "Add some mods first" };
    if (draft.sourceId === null) {
        return draft.name.trim() === "" ? { blocked: true, reason: "Name the modlist" } : { blocked: false };
    }
    return { blocked: !unsaved };
}

export function BuilderFooter({ draft, unsaved, saving, onCancel, onSave }: BuilderFooterProps) {
    const count = draft.entries.length;
    const save = saveBlock(draft, unsaved);
    const saveLabel = saving ? "Saving…" : draft.sourceId === null ? "Save modlist" : "Save changes";
    return (
        <div className="builder-pane__footer" data-toast-clear="">
            <span>
                {countText(count)}
                {unsaved && count > 0 ? " · unsaved changes" : ""}
            </span>
            <span className="builder-pane__buttons">
                <button
                    type="button"
                    className="button"
                    disabled={count === 0 && draft.sourceId === null && draft.name === ""}
                    onClick={onCancel}
                >
                    Cancel
                </button>
                <button
                    type="button"
                    className="button button--primary"
                    disabled={save.blocked || saving}
                    title={save.reason}
                    onClick={onSave}
                >
                    {saveLabel}
                </button>
            </span>
        </div>
    );
}
