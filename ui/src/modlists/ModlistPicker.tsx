// "Load a modlist": the stored lists the opening page gives (not backups, none unreadable) as
// cards without menus, the recent picks that still exist first, then published first and by
// name. A click picks: the id goes to the front of the recent picks and the page receives it.
// Published lists show their slot's revision and followers only when the slots are already
// cached; the picker never asks the cloud itself.

import { useMemo } from "react";
import type { ModlistSummary } from "../bindings";
import { DialogActions, ModalDialog } from "../controls/ModalDialog";
import type { SlotFacts } from "./cardContent";
import { publishedThenName } from "./listOrder";
import { StoredListCard } from "./StoredListCard";
import { readRecentPicks, storeRecentPick } from "./quickSwitch";
import "./modlists.css";

export interface ModlistPickerProps {
    lists: readonly ModlistSummary[];
    /** The cached cloud slot of a registry id, when known. */
    slotOf?: (registryId: string) => SlotFacts | null;
    onPick: (list: ModlistSummary) => void;
    onClose: () => void;
}

export function pickerOrder(lists: readonly ModlistSummary[], recent: readonly string[]): ModlistSummary[] {
    const byId = new Map(lists.map((list) => [list.id, list]));
    const first = recent.map((id) => byId.get(id)).filter((list): list is ModlistSummary => !!list);
    const taken = new Set(first.map((list) => list.id));
    return [...first, ...lists.filter((list) => !taken.has(list.id)).sort(publishedThenName)];
}

export function ModlistPicker({ lists, slotOf, onPick, onClose }: ModlistPickerProps) {
    const ordered = useMemo(() => pickerOrder(lists, readRecentPicks()), [lists]);
    const now = Date.now();
    return (
        <ModalDialog title="Load a modlist" onClose={onClose} className="modlist-picker">
            <div className="modlist-grid modlist-picker__grid">
                {ordered.map((list) => {
                    const slot = list.published && slotOf ? slotOf(list.published.registryId) : null;
                    return (
                        <StoredListCard
                            key={list.id}
                            list={list}
                            slot={slot}
                            now={now}
                            selected={false}
                            onSelect={() => {
                                storeRecentPick(list.id);
                                onPick(list);
                            }}
                        />
                    );
                })}
            </div>
            <DialogActions>
                <button type="button" className="button" onClick={onClose}>
                    Cancel
                </button>
            </DialogActions>
        </ModalDialog>
    );
}
