// The Modlists page's actions on stored lists: confirmations, the calls and their toasts, the
// republish after a change to a published list, and the dialogs they open (handed back to the
// page as state). Failures are error toasts from the mutations.

import { useState } from "react";
import { commandBindings, unwrapResult, type ExportFormat, type ModlistSummary, type Os } from "../bindings";
import { copyToClipboard } from "../lib/clipboard";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { countedWord } from "../lib/words";
import { askQuestion, chooseFileToOpen, chooseFileToSave } from "../shell/nativeDialogs";
import { exportFileName, serverCommands } from "./listTexts";
import type { LoadKind, ModlistActions } from "./pageActions";
import { deleteQuestion, updateQuestion } from "./pageQuestions";
import type { PublishingController } from "./publishing";
import {
    useDeleteModlists,
    useExportModlist,
    useImportModlist,
    useResolveConflict,
    useSetIcon,
    useSyncSubscription,
    useUnsubscribe,
    useUpdateWithEnabled,
} from "./useModlistMutations";

export type PageDialog =
    | { kind: "load"; list: ModlistSummary; how: LoadKind }
    | { kind: "file"; path: string }
    | { kind: "online"; registryId: string; title: string }
    | { kind: "icon"; list: ModlistSummary }
    | { kind: "group"; group: ModlistSummary | null; preselected: string[] }
    | null;

export interface PageActionsInput {
    os: Os;
    quickSwitchOn: boolean;
    publishing: PublishingController;
    show: (id: string) => void;
    clearSelection: () => void;
}

/** The last path segment of a file path, either separator. */
export function lastSegment(path: string): string {
    return path.split(/[\\/]/).filter(Boolean).pop() ?? path;
}

export function useModlistsPageActions({ os, quickSwitchOn, publishing, show, clearSelection }: PageActionsInput) {
    const [dialog, setDialog] = useState<PageDialog>(null);
    const deleteLists = useDeleteModlists();
    const exportList = useExportModlist();
    const importList = useImportModlist();
    const resolve = useResolveConflict();
    const setIcon = useSetIcon();
    const sync = useSyncSubscription();
    const unfollow = useUnsubscribe();
    const update = useUpdateWithEnabled();
    const [deleting, setDeleting] = useState(false);
    const busy =
        deleting ||
        deleteLists.isPending ||
        resolve.isPending ||
        exportList.isPending ||
        sync.isPending ||
        unfollow.isPending ||
        update.isPending ||
        publishing.busy;

    const republishIfDue = (saved: ModlistSummary) => {
        if (saved.published?.changed && publishing.blockedReason === null) publishing.publish(saved);
    };

    const remove = async (lists: readonly ModlistSummary[]) => {
        if (lists.length === 0) return;
        const published = lists.filter((list) => list.published);
        if (published.length > 0 && publishing.blockedReason !== null) {
            toast.warning(`Published modlists can't be deleted right now. ${publishing.blockedReason}`);
            return;
        }
        const question = deleteQuestion(lists, os);
        const confirmed = await askQuestion(question.message, {
            title: question.title,
            kind: "warning",
            okLabel: question.okLabel,
            cancelLabel: "Cancel",
        });
        if (!confirmed) return;
        setDeleting(true);
        try {
            for (const list of published) {
                if (!(await publishing.unpublish(list, "silent"))) return;
            }
            deleteLists.mutate(
                lists.map((list) => list.id),
                { onSuccess: clearSelection },
            );
        } finally {
            setDeleting(false);
        }
    };

    const actions: ModlistActions = {
        busy,
        importing: importList.isPending,
        quickSwitchOn,
        publishing,
        load: (list, how) => setDialog({ kind: "load", list, how }),
        updateWithEnabled: async (list) => {
            const followers = list.published ? (publishing.slotOf(list.published.registryId)?.subscribers ?? null) : null;
            const confirmed = await askQuestion(updateQuestion(list, followers), {
                title: "Update with enabled mods",
                okLabel: "Update",
                cancelLabel: "Cancel",
            });
            if (!confirmed) return;
            update.mutate(list.id, {
                onSuccess: (saved) => {
                    toast.success(`Updated "${saved.name}": ${countedWord(saved.mods.length, "mod")}.`);
                    republishIfDue(saved);
                },
            });
        },
        editGroup: (group) => setDialog({ kind: "group", group, preselected: [] }),
        newGroup: (lists) =>
            setDialog({
                kind: "group",
                group: null,
                preselected: lists.filter((list) => list.kind !== "group").map((list) => list.id),
            }),
        changeIcon: (list) => setDialog({ kind: "icon", list }),
        exportList: async (list: ModlistSummary, format: ExportFormat) => {
            const path = await chooseFileToSave({
                defaultPath: exportFileName(list.name, format),
                filters: [{ name: format === "json" ? "JSON" : "PDF", extensions: [format] }],
            });
            if (path) exportList.mutate({ id: list.id, path, format });
        },
        copyServerCommands: async (list) => {
            try {
                await copyToClipboard(serverCommands(list.mods));
                toast.success("Copied server install commands.");
            } catch {
                toast.error("Couldn't use the clipboard.");
            }
        },
        remove: (lists) => void remove(lists),
        resolveConflict: (group, modId, reference) => resolve.mutate({ id: group.id, modId, reference }),
        sync: (list) =>
            sync.mutate(list.id, { onSuccess: (saved) => toast.success(`Updated "${saved.name}".`) }),
        unfollow: (list) =>
            unfollow.mutate(list.id, { onSuccess: (saved) => toast.success(`"${saved.name}" is now a normal modlist.`) }),
        show,
        clearSelection,
    };

    const importFile = async () => {
        const path = await chooseFileToOpen({ filters: [{ name: "Modlists", extensions: ["json", "pdf"] }] });
        if (!path) return;
        importList.mutate(path, {
            onSuccess: (saved) => {
                show(saved.id);
                toast.success(`Imported "${saved.name}".`);
            },
        });
    };

    const openFolder = async () => {
        try {
            await unwrapResult(commandBindings.openKnownFolder("modlists"));
        } catch (failure) {
            toast.error(errorMessage(failure) || "Could not complete this action.");
        }
    };

    const pickIcon = (list: ModlistSummary, icon: string | null, color: string | null) =>
        setIcon.mutate(
            { id: list.id, icon, color },
            {
                onSuccess: (saved) => {
                    setDialog(null);
                    const wasClean = !!list.published && !list.published.changed;
                    if (wasClean) republishIfDue(saved);
                },
            },
        );

    return {
        actions,
        dialog,
        setDialog,
        importFile,
        openFolder,
        pickIcon,
        iconBusy: setIcon.isPending,
        resetIcon: setIcon.reset,
    };
}
