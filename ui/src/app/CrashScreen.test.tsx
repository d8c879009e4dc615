import { describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../test/fakeShell";
import { fire, render, settle } from "../test/render";
import { CrashScreen } from "./CrashScreen";

function BrokenPage(): never {
    throw new Error("Cannot read properties of undefined (reading 'mods')");
}

describe("CrashScreen", () => {
    it("replaces the window, logs the crash, and opens today's log", async () => {
        vi.spyOn(console, "error").mockImplementation(() => {});
        const shell = installFakeShell();
        const container = render(
            <CrashScreen>
                <BrokenPage />
            </CrashScreen>,
        );
        await settle();
        expect(container.querySelector("h1")?.textContent).toBe("Something went wrong");
        expect(container.textContent).toContain("Cannot read properties of undefined (reading 'mods')");
        expect(container.textContent).toContain(
            "The details were written to the log. Please attach it if you report this.",
        );

        const [logged] = shell.calls("log_from_ui");
        expect(logged?.args.level).toBe("error");
        const message = String(logged?.args.message);
        expect(message.startsWith(
            "The window crashed: Cannot read properties of undefined (reading 'mods')\nComponents:",
        )).toBe(true);
        expect(message).toContain("BrokenPage");

        const buttons = [...container.querySelectorAll("button")];
        expect(buttons.map((button) => button.textContent)).toEqual(["Open today's log", "Reload"]);
        fire(buttons[0]!, new MouseEvent("click", { bubbles: true }));
        await settle();
        expect(shell.calls("open_known_folder")).toEqual([
            { command: "open_known_folder", args: { folder: "appLogFile" } },
        ]);
    });

    it("draws its children while nothing throws", () => {
        const container = render(
            <CrashScreen>
                <p>fine</p>
            </CrashScreen>,
        );
        expect(container.textContent).toBe("fine");
    });
});
