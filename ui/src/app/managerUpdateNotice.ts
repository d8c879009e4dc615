// The notice of a newer manager release: a sticky toast "Update available" whenever the offered
// version, its page or whether it installs in place changes. "Update and restart" turns the same
// toast into "Updating" and installs the release (the manager restarts when done); "Open the
// download page" opens the release page; without either there is no action.

import { useEffect } from "react";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import type { ToastAction, ToastStore } from "../lib/toastStore";
import { commandBindings, unwrapResult, type ManagerUpdate } from "./commands";

export const MANAGER_UPDATE_TOAST_ID = "manager-update";

/** Shows the "Updating" notice in place of the offer and installs; a failure is an error toast. */
export function installManagerUpdate(version: string, store: ToastStore = toast): void {
    store.info(`Downloading Tovrin ${version}. It restarts when done.`, {
        id: MANAGER_UPDATE_TOAST_ID,
        title: "Updating",
        duration: null,
    });
    unwrapResult(commandBindings.installManagerUpdate()).catch((failure: unknown) => {
        // Nothing is being downloaded any more: the "Updating" notice would say otherwise.
        store.dismiss(MANAGER_UPDATE_TOAST_ID);
        store.error(errorMessage(failure), { title: "Couldn't update Tovrin" });
    });
}

function openDownloadPage(url: string, store: ToastStore): void {
    unwrapResult(commandBindings.openUrl(url)).catch((failure: unknown) => {
        store.error(errorMessage(failure));
    });
}

/** The action of the offer: install in place, else the release page, else none. */
export function updateOfferAction(
    update: ManagerUpdate,
    store: ToastStore = toast,
): ToastAction | undefined {
    if (update.canInstall) {
        return {
            label: "Update and restart",
            icon: "download",
            onClick: () => installManagerUpdate(update.version, store),
        };
    }
    const pageUrl = update.pageUrl;
    if (pageUrl) {
        return {
            label: "Open the download page",
            icon: "external",
            onClick: () => openDownloadPage(pageUrl, store),
        };
    }
    return undefined;
}

export function showUpdateOffer(update: ManagerUpdate, store: ToastStore = toast): void {
    store.info(`Tovrin ${update.version} is available.`, {
        id: MANAGER_UPDATE_TOAST_ID,
        title: "Update available",
        duration: null,
        action: updateOfferAction(update, store),
    });
}

/** Shows the offer for the update the cache holds, once per change of what is offered. */
export function useManagerUpdateNotice(update: ManagerUpdate | null | undefined): void {
    const version = update?.version;
    const pageUrl = update?.pageUrl ?? null;
    const canInstall = update?.canInstall ?? false;
    useEffect(() => {
        if (version !== undefined) {
            showUpdateOffer({ version, pageUrl, canInstall, notes: null });
        }
    }, [version, pageUrl, canInstall]);
}
