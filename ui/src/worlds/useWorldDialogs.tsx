// The one dialog the Worlds page may have open: the modlist picker that links a list to a world,
// or the Load modlist dialog that switches the mods to a world's list before it is played. Play
// goes through here: it switches first when the linked list needs changes, else it launches.

import { useState, type ReactNode } from "react";
import type { ApplyReport, ModlistSummary, Os, WorldSummary } from "../bindings";
import { toast } from "../lib/toast";
import { LoadModlistDialog } from "../app/lazyDialogs";
import type { QuickSwitchSettings } from "../modlists/LoadModlistDialog";
import { ModlistPicker } from "../modlists/ModlistPicker";
import { quickSwitchToast } from "../modlists/loadTexts";
import { storePreference } from "../modlists/quickSwitch";
import { useQuickSwitchPreference } from "../modlists/useQuickSwitchSettings";
import { followUpLabel, playDecision } from "./playDecision";
import type { WorldActions } from "./useWorldActions";
import type { LinkedList } from "./worldTexts";

type WorldDialog =
    | { kind: "pick"; world: WorldSummary }
    | { kind: "switch"; world: WorldSummary; list: ModlistSummary; quickSwitch: boolean; startAtOnce: boolean }
    | null;

export function useWorldDialogs(os: Os, lists: readonly ModlistSummary[], actions: WorldActions) {
    const [dialog, setDialog] = useState<WorldDialog>(null);
    const { preference, on } = useQuickSwitchPreference();
    const close = () => setDialog(null);

    const play = (world: WorldSummary, linked: LinkedList) => {
        const decision = playDecision(linked, on);
        if (decision.kind === "launch") actions.launch(world);
        else setDialog({ ...decision, kind: "switch", world });
    };
    const pickList = (world: WorldSummary) => setDialog({ kind: "pick", world });

    let dialogs: ReactNode = null;
    if (dialog?.kind === "pick") {
        const { world } = dialog;
        dialogs = (
            <ModlistPicker
                lists={lists.filter((list) => list.kind !== "backup" && !list.error)}
                onClose={close}
                onPick={(list) => {
                    close();
                    actions.change({ kind: "link", world, modlist: { id: list.id, name: list.name } });
                }}
            />
        );
    } else if (dialog?.kind === "switch") {
        const { world, list } = dialog;
        const launchAfter = () => {
            close();
            actions.launch(world);
        };
        const quickSwitch: QuickSwitchSettings | undefined = dialog.quickSwitch
            ? {
                  start: dialog.startAtOnce,
                  preference,
                  onPreference: storePreference,
                  onFinished: (report: ApplyReport | null) => {
                      // Only a switch with problems is worth a word before the game starts.
                      const shown = quickSwitchToast(list.name, report, os);
                      if (shown.kind !== "success") {
                          toast.warning(shown.message, { id: "quick-switch", title: shown.title, duration: null });
                      }
                      launchAfter();
                  },
              }
            : undefined;
        dialogs = (
            <LoadModlistDialog
                os={os}
                source={{ id: list.id, file: null, online: null }}
                kind={list.kind}
                title={list.name}
                initialMode="replace"
                quickSwitch={quickSwitch}
                followUp={{ label: followUpLabel(world), run: launchAfter }}
                onShowBackup={close}
                onClose={close}
            />
        );
    }
    return { play, pickList, dialogs };
}
