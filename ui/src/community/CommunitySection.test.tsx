import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { OnlineEntry, OnlineListing } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { toast } from "../lib/toast";
import { installFakeShell, type CommandAnswer } from "../test/fakeShell";
import { fire, flush, flushUntil, render, rerender } from "../test/render";
import { STALE_TOAST_ID } from "./cloudQueries";
import { CommunitySection } from "./CommunitySection";
import { cacheKeys } from "../app/queryCache";
import { EditPublishedDialog } from "./EditPublishedDialog";
import { OnlineModlistDetails } from "./OnlineModlistDetails";
import { cloudStatus as status } from "./testCloudStatus";

let client: QueryClient;
afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
    localStorage.clear();
});

const online = (id: string, name: string, fields: Partial<OnlineEntry> = {}): OnlineEntry => ({
    entry: {
        registryId: id,
        name,
        description: null,
        icon: "<img onerror=x>",
        iconColor: "not-a-theme",
        version: null,
        uploader: "Ann",
        uploaderId: "Ann_1",
        gameVersion: null,
        mods: [{ modId: "carts", version: "1.0.0" }],
        revision: 3,
        createdMs: null,
        updatedMs: 1_700_000_000_000,
        complete: false,
    },
    subscribers: 2,
    subscribed: false,
    mine: false,
    localId: null,
    ...fields,
});

const listing = (entries: OnlineEntry[], error: string | null = null): OnlineListing => ({ entries, hiddenModlists: 1, hiddenAuthors: 1, error });

function mount(answers: Record<string, CommandAnswer>, offlineMode = false) {
    const shell = installFakeShell({ cloud_status: () => status(), ...answers });
    client = createAppQueryClient();
    const callbacks = { onSelect: vi.fn(), onDeselect: vi.fn(), onShowList: vi.fn(), onLoad: vi.fn() };
    const tree = (key: number) => (
        <QueryClientProvider client={client}>
            <ActionMenuProvider>
                <CommunitySection key={key} search="" offlineMode={offlineMode} selectedRegistryId={null} {...callbacks} />
            </ActionMenuProvider>
        </QueryClientProvider>
    );
    const view = render(tree(0));
    let drawn = 0;
    /** Draws the section anew over the same cache, as when its page is shown again. */
    const drawAgain = () => rerender(view, tree((drawn += 1)));
    return { shell, view, callbacks, drawAgain };
}

const cards = (view: HTMLElement) => [...view.querySelectorAll(".modlist-card__title")].map((title) => title.textContent);
const buttonNamed = (root: ParentNode, text: string) =>
    [...root.querySelectorAll<HTMLButtonElement>("button, [role=menuitem]")].find((button) => button.textContent?.trim() === text);

describe("the community section", () => {
    it("shows only the offline line in offline mode and asks nothing", async () => {
        const { view, shell } = mount({}, true);
        await act(async () => undefined);
        expect(view.textContent).toContain("Offline mode is on.");
        expect(shell.invocations).toEqual([]);
    });

    it("leaves out own lists, counts the rest, and warns once about a stale listing", async () => {
        const { view } = mount({
            online_modlists: () =>
                listing([online("a", "Ann's list"), online("m", "Mine", { mine: true }), online("f", "Followed", { subscribed: true })], "Couldn't reach the cloud: down"),
        });
        await flushUntil(() => cards(view).length === 2);
        expect(cards(view)).toEqual(["Followed", "Ann's list"]);
        expect(view.textContent).toContain("2 of 2 online");
        expect(view.textContent).toContain("Show 2 hidden");
        expect(view.textContent).toContain("From the community (2)");
        const stale = toast.getSnapshot().find((entry) => entry.id === STALE_TOAST_ID)!;
        expect(stale).toMatchObject({ kind: "warning", title: "Couldn't refresh online modlists", message: "Couldn't reach the cloud: down" });
        // Unknown icon and colour ids fall back to the community icon and the default colours.
        expect(view.querySelector(".modlist-card img")).toBeNull();
        expect(view.querySelector(".modlist-card .icon-tile--default")).not.toBeNull();
    });

    it("warns once per listing read, not again when the section is drawn again", async () => {
        const { drawAgain } = mount({ online_modlists: () => listing([online("a", "Ann's list")], "Couldn't reach the cloud: down") });
        const warnings = () => toast.getSnapshot().filter((entry) => entry.id === STALE_TOAST_ID && !entry.leaving);
        await flushUntil(() => warnings().length === 1);
        act(() => toast.dismiss(STALE_TOAST_ID));
        drawAgain();
        await flush();
        expect(warnings()).toEqual([]);
        // A new read of the listing that still carries the error warns again.
        await act(() => client.refetchQueries({ queryKey: cacheKeys.onlineModlists() }));
        await flushUntil(() => warnings().length === 1);
    });

    it("offers the local copy instead of following in the card menu, and follows with a toast", async () => {
        const { view, shell, callbacks } = mount({
            online_modlists: () => listing([online("a", "Saved one", { localId: "Modlists/Saved one.json" }), online("b", "New one")]),
            save_online_copy: () => ({ name: "New one" }),
        });
        await flushUntil(() => cards(view).length === 2);
        const menuOf = (name: string) => {
            const card = [...view.querySelectorAll(".modlist-card")].find((each) => each.querySelector(".modlist-card__title")?.textContent === name)!;
            fire(card, new MouseEvent("contextmenu", { bubbles: true, cancelable: true, clientX: 5, clientY: 5 }));
            return document.querySelector('[role="menu"]')!;
        };
        const savedMenu = menuOf("Saved one");
        expect(buttonNamed(savedMenu, "Show my copy")).toBeDefined();
        expect(buttonNamed(savedMenu, "Follow")).toBeUndefined();
        act(() => buttonNamed(savedMenu, "Show my copy")!.click());
        expect(callbacks.onShowList).toHaveBeenCalledWith("Modlists/Saved one.json");
        const newMenu = menuOf("New one");
        expect(buttonNamed(newMenu, "Save a copy")).toBeDefined();
        act(() => buttonNamed(newMenu, "Follow")!.click());
        await flushUntil(() => toast.getSnapshot().some((entry) => entry.message === 'Following "New one".'));
        expect(shell.calls("save_online_copy")[0]!.args).toEqual({ registryId: "b", follow: true });
    });

    it("moves the account after the question and names the moved lists", async () => {
        const { view, shell } = mount({
            cloud_status: () => status({ legacyIdentity: true }),
            online_modlists: () => listing([]),
            move_cloud_identity: () => ({ moved: ["One", "Two"], legacyFile: "x" }),
        });
        const asked: unknown[] = [];
        shell.dialogs.ask = async (message: unknown, options: unknown) => {
            asked.push(message, options);
            return true;
        };
        await flushUntil(() => view.textContent!.includes("Move your account to publish and send reports."));
        act(() => buttonNamed(view, "Move account…")!.click());
        await flushUntil(() => toast.getSnapshot().some((entry) => entry.message === 'Moved. Published: "One", "Two".'));
        expect(asked).toEqual([
            "Move your account and published modlists to the new server?",
            expect.objectContaining({ title: "Move account", okLabel: "Move", cancelLabel: "Cancel" }),
        ]);
    });
});

describe("the edit dialog", () => {
    it("sends an emptied description and the default icon as empty texts", async () => {
        const shell = installFakeShell({
            edit_published_modlist: () => ({ slot: "slot1", registryId: "r", name: "Mine", version: null, revision: 4, updatedMs: null, modCount: 1 }),
        });
        client = createAppQueryClient();
        const onClose = vi.fn();
        const view = render(
            <QueryClientProvider client={client}>
                <EditPublishedDialog
                    target={{ registryId: "r", name: "Mine", description: "Old text", gameVersion: "1.21", icon: null, iconColor: null, revision: 4, followers: 0 }}
                    onClose={onClose}
                />
            </QueryClientProvider>,
        );
        const dialog = document.querySelector('[role="dialog"]') ?? view;
        const description = dialog.querySelector("textarea")!;
        const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
        act(() => {
            setter.call(description, "");
            description.dispatchEvent(new Event("input", { bubbles: true }));
        });
        expect((dialog.querySelector('input[readonly]') as HTMLInputElement).title).toBe("Can't be changed");
        act(() => buttonNamed(dialog, "Save")!.click());
        await flushUntil(() => onClose.mock.calls.length > 0);
        expect(shell.calls("edit_published_modlist")[0]!.args).toEqual({
            request: { registryId: "r", edit: { description: "", gameVersion: "1.21", icon: "", iconColor: "" } },
        });
        expect(toast.getSnapshot().some((entry) => entry.message === 'Updated "Mine" (revision 4).')).toBe(true);
    });
});

describe("the online details", () => {
    function showDetails(shown: OnlineEntry) {
        const shell = installFakeShell({ hide_online: () => null });
        client = createAppQueryClient();
        client.setQueryData(cacheKeys.onlineModlists(), listing([shown]));
        const onDeselect = vi.fn();
        const view = render(
            <QueryClientProvider client={client}>
                <ActionMenuProvider>
                    <OnlineModlistDetails registryId={shown.entry.registryId} onDeselect={onDeselect} onShowList={vi.fn()} onLoad={vi.fn()} />
                </ActionMenuProvider>
            </QueryClientProvider>,
        );
        return { shell, view, onDeselect };
    }

    it("shows the entry's facts and hides everything of its uploader by the uploader's id, deselecting it", async () => {
        const { shell, view, onDeselect } = showDetails(online("a", "Ann's list", { entry: { ...online("a", "x").entry, name: "Ann's list", gameVersion: "1.21.5" } }));
        const facts = [...view.querySelectorAll("dt")].map((term) => term.textContent);
        expect(facts).toEqual(["Made by", "Game version", "Revision", "Updated", "Following"]);
        expect(buttonNamed(view, "Follow")).toBeDefined();
        act(() => buttonNamed(view, "Hide all from Ann")!.click());
        await flushUntil(() => onDeselect.mock.calls.length > 0);
        expect(shell.calls("hide_online")[0]!.args).toEqual({ request: { registryId: null, author: null, authorId: "Ann_1", clear: false } });
    });

    it("hides a list published before the uploader ids by its uploader's name", async () => {
        const { shell, view, onDeselect } = showDetails(online("a", "Old list", { entry: { ...online("a", "Old list").entry, uploaderId: null } }));
        act(() => buttonNamed(view, "Hide all from Ann")!.click());
        await flushUntil(() => onDeselect.mock.calls.length > 0);
        expect(shell.calls("hide_online")[0]!.args).toEqual({ request: { registryId: null, author: "Ann", authorId: null, clear: false } });
    });
});
