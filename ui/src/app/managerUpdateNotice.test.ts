import { describe, expect, it } from "vitest";
import { createToastStore } from "../lib/toastStore";
import { commandError, installFakeShell, pending } from "../test/fakeShell";
import { settle } from "../test/render";
import type { ManagerUpdate } from "./commands";
import { MANAGER_UPDATE_TOAST_ID, showUpdateOffer } from "./managerUpdateNotice";

const offer = (overrides: Partial<ManagerUpdate>): ManagerUpdate => ({
    version: "3.2.0",
    pageUrl: "https://example.invalid/releases/3.2.0",
    notes: null,
    canInstall: false,
    ...overrides,
});

function visible(store: ReturnType<typeof createToastStore>) {
    return store.getSnapshot().filter((entry) => !entry.leaving);
}

describe("manager update notice", () => {
    it.each([
        { name: "installable in place", update: offer({ canInstall: true }), action: "Update and restart", icon: "download" },
        { name: "with a download page", update: offer({}), action: "Open the download page", icon: "external" },
        { name: "with neither", update: offer({ pageUrl: null }), action: undefined, icon: undefined },
    ])("an offer $name", ({ update, action, icon }) => {
        const store = createToastStore();
        showUpdateOffer(update, store);
        const [entry] = visible(store);
        expect(entry).toMatchObject({
            id: MANAGER_UPDATE_TOAST_ID,
            kind: "info",
            title: "Update available",
            message: "Tovrin 3.2.0 is available.",
            timeout: null,
        });
        expect(entry?.action?.label).toBe(action);
        expect(entry?.action?.icon).toBe(icon);
    });

    it("the download page opens through open_url", async () => {
        const shell = installFakeShell();
        const store = createToastStore();
        showUpdateOffer(offer({}), store);
        store.runAction(MANAGER_UPDATE_TOAST_ID);
        await settle();
        expect(shell.calls("open_url")).toEqual([
            { command: "open_url", args: { url: "https://example.invalid/releases/3.2.0" } },
        ]);
    });

    it("Update and restart leaves one toast, titled Updating, while the install runs", async () => {
        const install = pending<null>();
        const shell = installFakeShell({ install_manager_update: () => install.promise });
        const store = createToastStore();
        showUpdateOffer(offer({ canInstall: true }), store);
        store.runAction(MANAGER_UPDATE_TOAST_ID);
        await settle();
        expect(visible(store)).toHaveLength(1);
        expect(visible(store)[0]).toMatchObject({
            id: MANAGER_UPDATE_TOAST_ID,
            title: "Updating",
            message: "Downloading Tovrin 3.2.0. It restarts when done.",
            timeout: null,
            action: undefined,
        });
        expect(shell.calls("install_manager_update")).toHaveLength(1);
    });

    it("a failed install takes the Updating notice away and shows the error", async () => {
        installFakeShell({ install_manager_update: commandError("The download was damaged.") });
        const store = createToastStore();
        showUpdateOffer(offer({ canInstall: true }), store);
        store.runAction(MANAGER_UPDATE_TOAST_ID);
        await settle();
        await settle();
        expect(visible(store).map(({ kind, title, message }) => ({ kind, title, message }))).toEqual([
            { kind: "error", title: "Couldn't update Tovrin", message: "The download was damaged." },
        ]);
    });
});
