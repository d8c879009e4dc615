import { describe, expect, it } from "vitest";
import { commandError, installFakeShell } from "../test/fakeShell";
import { commandBindings, unwrapResult } from "./commands";

describe("command bindings", () => {
    it("send the command name with camelCase argument keys, an empty object without arguments", async () => {
        const shell = installFakeShell();
        await commandBindings.getEnvironment();
        await commandBindings.openKnownFolder("appLogFile");
        await commandBindings.logFromUi("warn", "text");
        expect(shell.invocations).toEqual([
            { command: "get_environment", args: {} },
            { command: "open_known_folder", args: { folder: "appLogFile" } },
            { command: "log_from_ui", args: { level: "warn", message: "text" } },
        ]);
    });

    it("resolve a command that answers null to ok with null data", async () => {
        installFakeShell({ open_known_folder: () => null });
        await expect(commandBindings.openKnownFolder("logs")).resolves.toEqual({
            status: "ok",
            data: null,
        });
    });

    it("resolve a failed command to its error, which unwrapResult throws with its message", async () => {
        const message = "Vintage Story is running. Close the game first.";
        installFakeShell({ launch_game: commandError(message) });
        await expect(commandBindings.launchGame()).resolves.toEqual({
            status: "error",
            error: { message },
        });
        await expect(unwrapResult(commandBindings.launchGame())).rejects.toThrow(message);
    });

    it("reject with the channel's own error unchanged", async () => {
        const broken = new TypeError("channel closed");
        installFakeShell({ get_environment: () => Promise.reject(broken) });
        await expect(commandBindings.getEnvironment()).rejects.toBe(broken);
    });

    it("unwrapResult gives the data of a command that succeeded", async () => {
        installFakeShell({ launch_game: () => false });
        await expect(unwrapResult(commandBindings.launchGame())).resolves.toBe(false);
    });
});
