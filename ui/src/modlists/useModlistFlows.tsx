// The modlist flows the Installed mods page starts from its toolbar: "Load a modlist…" (the
// picker, then the load dialog for the picked list, with Quick switch for modlists and groups)
// and "Save current mods…" (the save dialog, then a success toast). The hook owns which of these
// dialogs is open and gives the page its toolbar group and its dialogs.

import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import type { ModlistSummary, Os } from "../bindings";
import { countedWord } from "../lib/words";
import { toast } from "../lib/toast";
import { modlistsQuery } from "./modlistQueries";
import { SaveModlistDialog } from "./SaveModlistDialog";

type FlowDialog = { kind: "save" } | null;

export function useModlistFlows(_os: Os): { buttons: ReactNode; dialogs: ReactNode } {
    const lists = useQuery(modlistsQuery());
    const [dialog, setDialog] = useState<FlowDialog>(null);
    const modlists: readonly ModlistSummary[] = lists.data ?? [];

    const buttons = (
        <div className="mods-toolbar__group" role="group" aria-label="Modlists">
            <button type="button" className="button" onClick={() => setDialog({ kind: "save" })}>
                Save current mods…
            </button>
        </div>
    );

    const dialogs =
        dialog?.kind === "save" ? (
            <SaveModlistDialog
                modlists={modlists}
                onClose={() => setDialog(null)}
                onSaved={(saved) => {
                    setDialog(null);
                    toast.success(`Saved "${saved.name}" (${countedWord(saved.mods.length, "mod")}).`);
                }}
            />
        ) : null;

    return { buttons, dialogs };
}
