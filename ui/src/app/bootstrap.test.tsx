import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { toast } from "../lib/toast";
import { testEnvironment } from "../test/environment";
import { installFakeShell } from "../test/fakeShell";
import { flushUntil, settle } from "../test/render";
import { bootstrap, type StartedPage } from "./bootstrap";

let started: StartedPage | null = null;
let container: HTMLElement | null = null;

afterEach(() => {
    act(() => started?.stop());
    started = null;
    container?.remove();
    for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
});

function start() {
    container = document.createElement("div");
    document.body.append(container);
    act(() => {
        started = bootstrap(container!);
    });
}

describe("bootstrap", () => {
    it("installs error logging, the default error action and the menu guard before the frame", async () => {
        const shell = installFakeShell({ get_environment: () => testEnvironment() });
        const steps: string[] = [];
        const listen = window.addEventListener.bind(window);
        vi.spyOn(window, "addEventListener").mockImplementation((type, listener, options) => {
            steps.push(`listen ${type}${options === true ? " (capture)" : ""}`);
            listen(type, listener, options);
        });
        const setDefault = toast.setDefaultErrorAction.bind(toast);
        vi.spyOn(toast, "setDefaultErrorAction").mockImplementation((action) => {
            steps.push(`default action ${action?.label}`);
            setDefault(action);
        });

        start();
        expect(steps.slice(0, 4)).toEqual([
            "listen error",
            "listen unhandledrejection",
            "default action Open log",
            "listen contextmenu (capture)",
        ]);
        expect(container?.textContent).toContain("Looking for Vintage Story…");
        await flushUntil(() => !!container?.querySelector('nav[aria-label="Main navigation"] [aria-current="page"]'));
        expect(shell.calls("get_environment")).toHaveLength(1);
    });

    it("logs script errors, cancels the system context menu and offers Open log on errors", async () => {
        const shell = installFakeShell({ get_environment: () => testEnvironment() });
        start();

        window.dispatchEvent(
            new ErrorEvent("error", { message: "boom", filename: "a.js", lineno: 3, colno: 4 }),
        );
        await settle();
        expect(shell.calls("log_from_ui")).toEqual([
            { command: "log_from_ui", args: { level: "error", message: "Script error at a.js:3:4: boom" } },
        ]);

        const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
        document.body.dispatchEvent(menu);
        expect(menu.defaultPrevented).toBe(true);

        let id = "";
        act(() => {
            id = toast.error("Disk full");
        });
        expect(toast.getSnapshot().find((entry) => entry.id === id)?.action).toMatchObject({
            label: "Open log",
            icon: "lists",
        });
        act(() => toast.runAction(id));
        await settle();
        expect(shell.calls("open_known_folder")).toEqual([
            { command: "open_known_folder", args: { folder: "appLogFile" } },
        ]);
    });
});
