// The modlist flows the Installed mods page starts from its toolbar: "Load a modlist…" (the
// picker, then the load dialog for the picked list, starting at once when Quick switch is on for
// a modlist or group) and "Save current mods…" (the save dialog, then a success toast). The hook
// owns which of these dialogs is open and gives the page its toolbar group and its dialogs.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import type { ModlistSummary, Os } from "../bindings";
import { countedWord } from "../lib/words";
import { toast } from "../lib/toast";
import { cachedSlotFacts } from "./cachedSlots";
import { LoadModlistDialog } from "../app/lazyDialogs";
import { modlistsQuery } from "./modlistQueries";
import { ModlistPicker } from "./ModlistPicker";
import { SaveModlistDialog } from "../app/lazyDialogs";
import { quickSwitchSettings, useQuickSwitchPreference } from "./useQuickSwitchSettings";

type FlowDialog = { kind: "save" } | { kind: "pick" } | { kind: "load"; list: ModlistSummary } | null;

const NO_LISTS: readonly ModlistSummary[] = [];

export function useModlistFlows(os: Os): { buttons: ReactNode; dialogs: ReactNode } {
    const client = useQueryClient();
    const lists = useQuery(modlistsQuery());
    const [dialog, setDialog] = useState<FlowDialog>(null);
    const { preference } = useQuickSwitchPreference();
    const modlists = lists.data ?? NO_LISTS;
    const loadable = modlists.filter((list) => list.kind !== "backup" && !list.error);
    const close = () => setDialog(null);

    const buttons = (
        <div className="mods-toolbar__group" role="group" aria-label="Modlists">
            <button
                type="button"
                className="button"
                disabled={loadable.length === 0}
                title={loadable.length === 0 ? "No saved modlists" : undefined}
                onClick={() => setDialog({ kind: "pick" })}
            >
                Load a modlist…
            </button>
            <button type="button" className="button" onClick={() => setDialog({ kind: "save" })}>
                Save current mods…
            </button>
        </div>
    );

    let dialogs: ReactNode = null;
    if (dialog?.kind === "save") {
        dialogs = (
            <SaveModlistDialog
                modlists={modlists}
                onClose={close}
                onSaved={(saved) => {
                    close();
                    toast.success(`Saved "${saved.name}" (${countedWord(saved.mods.length, "mod")}).`);
                }}
            />
        );
    } else if (dialog?.kind === "pick") {
        dialogs = (
            <ModlistPicker
                lists={loadable}
                slotOf={cachedSlotFacts(client)}
                onClose={close}
                onPick={(list) => setDialog({ kind: "load", list })}
            />
        );
    } else if (dialog?.kind === "load") {
        const { list } = dialog;
        dialogs = (
            <LoadModlistDialog
                os={os}
                source={{ id: list.id, file: null, online: null }}
                kind={list.kind}
                title={list.name}
                quickSwitch={quickSwitchSettings(list.kind, preference, true, list.name, os, close)}
                onClose={close}
            />
        );
    }
    return { buttons, dialogs };
}
