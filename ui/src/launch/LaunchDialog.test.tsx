import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { LaunchProgress } from "../bindings";
import { installFakeShell } from "../test/fakeShell";
import { flush, render } from "../test/render";
import { LaunchDialog } from "./LaunchDialog";
import { handleLaunchProgress, resetLaunchState } from "./launchListener";

const running: LaunchProgress = {
    stage: "running",
    stepKind: "dataBackup",
    step: 2,
    total: 4,
    label: "Backing up your data folder",
    world: "Fjord",
    percent: null,
    canCancel: true,
};

function cancelButton(): HTMLButtonElement {
    return [...document.querySelectorAll("button")].find((button) => /^Cancel/.test(button.textContent ?? ""))!;
}

describe("LaunchDialog", () => {
    afterEach(() => act(() => resetLaunchState()));

    it("sends one cancel and then shows the launch as cancelling", async () => {
        const shell = installFakeShell();
        render(<LaunchDialog />);
        act(() => handleLaunchProgress(running));
        expect(document.body.textContent).toContain('Starting "Fjord"');
        expect(document.body.textContent).toContain("Step 2 of 4");
        act(() => cancelButton().click());
        await flush();
        expect(shell.calls("cancel_launch")).toHaveLength(1);
        expect(cancelButton().disabled).toBe(true);
        expect(cancelButton().textContent).toBe("Cancelling…");
    });

    it("can't cancel once the game is starting", () => {
        installFakeShell();
        render(<LaunchDialog />);
        act(() => handleLaunchProgress({ ...running, step: 4, stepKind: "starting", canCancel: false }));
        expect(cancelButton().disabled).toBe(true);
        expect(cancelButton().title).toBe("The game is already starting");
        expect(document.body.textContent).not.toContain("Cancelling removes anything half done.");
    });
});
