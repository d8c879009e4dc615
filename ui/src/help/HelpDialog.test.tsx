import { act } from "react";
import { describe, expect, it } from "vitest";
import { installFakeShell } from "../test/fakeShell";
import { flush, render } from "../test/render";
import { HelpDialog } from "./HelpDialog";
import { MANAGER_PAGE_URL } from "./helpLinks";

function button(label: string): HTMLButtonElement | undefined {
    return [...document.querySelectorAll("button")].find((candidate) => candidate.textContent?.trim() === label);
}

describe("HelpDialog", () => {
    it("leaves the chat out without an invite and opens the manager's Mod DB page", async () => {
        const shell = installFakeShell();
        render(<HelpDialog onClose={() => {}} chatInvite="" />);
        expect(button("Join the Discord")).toBeUndefined();
        expect(document.body.textContent).not.toContain("come say hi");
        act(() => button("Tovrin on the Mod DB")!.click());
        await flush();
        expect(MANAGER_PAGE_URL.endsWith("/tovrin")).toBe(true);
        expect(shell.calls("open_url")).toEqual([{ command: "open_url", args: { url: MANAGER_PAGE_URL } }]);
    });

    it("offers the chat when the build has an invite", async () => {
        const shell = installFakeShell();
        render(<HelpDialog onClose={() => {}} chatInvite="https://chat.example/invite" />);
        expect(button("Join the Discord")!.title).toBe("https://chat.example/invite");
        act(() => button("Join the Discord")!.click());
        await flush();
        expect(shell.calls("open_url")[0]!.args).toEqual({ url: "https://chat.example/invite" });
    });
});
