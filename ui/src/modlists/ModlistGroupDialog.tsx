// The group dialog: a name, a description and the checklist of member lists. "Save group" sends
// the members in the order they were ticked; the caller closes the dialog on success and shows
// the group. A failed save is a toast and the dialog stays.

import { useState } from "react";
import type { ModlistSummary } from "../bindings";
import { DialogActions, ModalDialog } from "../controls/ModalDialog";
import { groupChoices, initialMembers, toggledMember } from "./groupMembers";
import { useSaveGroup } from "./useModlistMutations";
import "../controls/fields.css";

export interface ModlistGroupDialogProps {
    lists: readonly ModlistSummary[];
    /** The group being edited, or null for a new one. */
    group: ModlistSummary | null;
    preselected: readonly string[];
    onSaved: (group: ModlistSummary) => void;
    onClose: () => void;
}

export function ModlistGroupDialog({ lists, group, preselected, onSaved, onClose }: ModlistGroupDialogProps) {
    const [name, setName] = useState(group?.name ?? "");
    const [description, setDescription] = useState(group?.description ?? "");
    const [members, setMembers] = useState(() => initialMembers(lists, group, preselected));
    const save = useSaveGroup();
    const choices = groupChoices(lists, group);
    const saving = save.isPending;

    const submit = () =>
        save.mutate(
            {
                id: group?.id ?? null,
                name,
                description: description.trim() === "" ? null : description,
                version: group?.version ?? null,
                members,
            },
            { onSuccess: onSaved },
        );

    return (
        <ModalDialog
            title={group ? `Edit group "${group.name}"` : "New modlist group"}
            busy={saving}
            onClose={onClose}
            className="group-dialog"
        >
            <label className="group-dialog__field">
                Name
                <input type="text" className="text-field" data-autofocus value={name} onChange={(event) => setName(event.target.value)} />
            </label>
            <label className="group-dialog__field">
                Description
                <textarea className="text-field" rows={2} value={description} onChange={(event) => setDescription(event.target.value)} />
            </label>
            <fieldset className="group-dialog__members">
                <legend>{`Modlists in the group (${members.length})`}</legend>
                {choices.map((choice) => (
                    <label key={choice.value} className="group-dialog__member">
                        <input
                            type="checkbox"
                            checked={members.includes(choice.value)}
                            onChange={() => setMembers((current) => toggledMember(current, choice.value))}
                        />
                        <span>{choice.name}</span>
                        <span className="group-dialog__detail">{choice.detail}</span>
                    </label>
                ))}
            </fieldset>
            <DialogActions>
                <button type="button" className="button" disabled={saving} onClick={onClose}>
                    Cancel
                </button>
                <button
                    type="button"
                    className="button button--primary"
                    disabled={saving || name.trim() === "" || members.length === 0}
                    onClick={submit}
                >
                    Save group
                </button>
            </DialogActions>
        </ModalDialog>
    );
}
