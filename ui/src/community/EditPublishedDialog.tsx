// "Edit published modlist": the online description, game version, icon and colour of one of the
// player's published lists. The name can't change (followers know the list by it). "Save" sends
// all four details (an empty text clears one, the default icon and colours travel as empty ids)
// and closes on success; the community entries, stored lists and slots are read again either way.

import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { DialogActions, ModalDialog } from "../controls/ModalDialog";
import { IconPicker } from "../app/lazyDialogs";
import { IconTile } from "../icons/IconTile";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";

export interface EditTarget {
    registryId: string;
    name: string;
    description: string;
    gameVersion: string;
    icon: string | null;
    iconColor: string | null;
    revision: number;
    followers: number;
}

export interface EditPublishedDialogProps {
    target: EditTarget;
    onClose: () => void;
}

export function EditPublishedDialog({ target, onClose }: EditPublishedDialogProps) {
    const client = useQueryClient();
    const [description, setDescription] = useState(target.description);
    const [gameVersion, setGameVersion] = useState(target.gameVersion);
    const [icon, setIcon] = useState(target.icon);
    const [iconColor, setIconColor] = useState(target.iconColor);
    const [picking, setPicking] = useState(false);
    const save = useMutation({
        mutationFn: () =>
            unwrapResult(
                commandBindings.editPublishedModlist({
                    registryId: target.registryId,
                    edit: { description, gameVersion, icon: icon ?? "", iconColor: iconColor ?? "" },
                }),
            ),
        onSuccess: (slot) => {
            toast.success(`Updated "${target.name}" (revision ${slot.revision}).`);
            onClose();
        },
        onError: (failure) => toast.error(errorMessage(failure)),
        onSettled: () => cacheEffects.cloudChanged(client),
    });
    const saving = save.isPending;
    return (
        <ModalDialog title="Edit published modlist" busy={saving} onClose={onClose} className="edit-published">
            <div className="edit-published__fields">
                <label className="edit-published__field">
                    <span>Name</span>
                    <input type="text" value={target.name} readOnly title="Can't be changed" />
                </label>
                <div className="edit-published__field">
                    <span>Icon</span>
                    <div className="edit-published__icon">
                        <button type="button" className="edit-published__tile" aria-label="Choose an icon" title="Choose an icon" onClick={() => setPicking(true)}>
                            <IconTile icon={icon} color={iconColor} defaultIcon="community" size="heading" />
                        </button>
                        <button type="button" className="link-button" onClick={() => setPicking(true)}>
                            Choose…
                        </button>
                    </div>
                </div>
                <label className="edit-published__field">
                    <span>Description</span>
                    <textarea rows={4} data-autofocus value={description} onChange={(event) => setDescription(event.target.value)} />
                </label>
                <label className="edit-published__field">
                    <span>For game version</span>
                    <input type="text" value={gameVersion} onChange={(event) => setGameVersion(event.target.value)} />
                </label>
                <p className="edit-published__note">Followers aren't notified.</p>
            </div>
            <DialogActions>
                <button type="button" className="button" disabled={saving} onClick={onClose}>
                    Cancel
                </button>
                <button type="button" className="button button--primary" disabled={saving} onClick={() => save.mutate()}>
                    {saving ? "Saving…" : "Save"}
                </button>
            </DialogActions>
            {picking ? (
                <IconPicker
                    icon={icon}
                    color={iconColor}
                    defaultIcon="community"
                    onPick={(pickedIcon, pickedColor) => {
                        setIcon(pickedIcon);
                        setIconColor(pickedColor);
                        setPicking(false);
                    }}
                    onClose={() => setPicking(false)}
                />
            ) : null}
        </ModalDialog>
    );
}
