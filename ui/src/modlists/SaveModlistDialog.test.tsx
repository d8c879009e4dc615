import { QueryClientProvider } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SaveDefaults } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { toast } from "../lib/toast";
import { installFakeShell, pending } from "../test/fakeShell";
import { installedMod } from "../test/installedMods";
import { fire, flushUntil, render } from "../test/render";
import { SaveModlistDialog } from "./SaveModlistDialog";
import { storedList } from "./testLists";

afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
});

const defaults: SaveDefaults = {
    uploader: "Wren",
    gameVersion: "1.21.0",
    configs: [{ relativePath: "carts.json", modId: "carts", modName: "Carts", sizeBytes: 2048 }],
    disabledMods: [{ modId: "barrels", name: "Barrels" }],
};
const text = () => document.body.textContent ?? "";
const button = (label: string) => [...document.querySelectorAll("button")].find((b) => b.textContent === label)!;
const field = (label: string) => document.querySelector<HTMLInputElement>(`[aria-label="${label}"]`)!;
function type(input: HTMLInputElement, value: string) {
    act(() => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input, value);
        input.dispatchEvent(new Event("input", { bubbles: true }));
    });
}

describe("the save-modlist dialog", () => {
    it("keeps a typed author over the defaults, and stays open with the warnings of a save", async () => {
        const answer = pending<SaveDefaults>();
        const shell = installFakeShell({
            modlist_save_defaults: () => answer.promise,
            list_mods: () => ({ mods: [installedMod({ key: "/m/c.zip", name: "Carts" })], searchPaths: [], dataDir: "/d", clientSettingsFound: true }),
            save_modlist: () => ({ saved: storedList({ name: "Mine" }), warnings: ["carts.json: gone"] }),
        });
        const onSaved = vi.fn();
        render(
            <QueryClientProvider client={createAppQueryClient()}>
                <SaveModlistDialog modlists={[]} onSaved={onSaved} onClose={() => {}} />
            </QueryClientProvider>,
        );
        expect(text()).toContain("Looking for config files…");
        type(field("Made by"), "Me");
        await act(async () => answer.resolve(defaults));
        await flushUntil(() => text().includes("1 disabled mod is left out"));
        expect(field("Made by").value).toBe("Me");
        expect(field("For game version").value).toBe("1.21.0");
        expect(text()).toContain("0 of 1 included");
        fire(button("All"), new MouseEvent("click", { bubbles: true }));
        type(field("Name your modlist"), "Mine");
        fire(button("Save modlist"), new MouseEvent("click", { bubbles: true }));
        await flushUntil(() => text().includes("Saved, but some config files couldn't be read:"));
        expect(shell.calls("save_modlist")[0]!.args.request).toMatchObject({
            name: "Mine",
            uploader: "Me",
            configs: [{ relativePath: "carts.json", modId: "carts" }],
            overwrite: false,
        });
        expect(onSaved).not.toHaveBeenCalled();
        expect([...document.querySelectorAll(".modal-dialog__actions button")].map((b) => b.textContent)).toEqual(["Close"]);
    });
});
