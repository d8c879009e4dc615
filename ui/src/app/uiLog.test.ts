import { describe, expect, it } from "vitest";
import { installFakeShell } from "../test/fakeShell";
import { settle } from "../test/render";
import { crashLogMessage } from "./CrashScreen";
import { rejectionMessage, scriptErrorMessage } from "./scriptErrors";
import { errorDetails, logToBackEnd } from "./uiLog";

function errorWith(message: string, stack: string | undefined): Error {
    const error = new Error(message);
    error.stack = stack;
    return error;
}

const cyclic: { self?: unknown } = {};
cyclic.self = cyclic;

describe("errorDetails", () => {
    it.each([
        { name: "a stack holding the message", value: errorWith("boom", "Error: boom\n  at f"), want: "Error: boom\n  at f" },
        { name: "a stack without the message", value: errorWith("boom", "  at f"), want: "boom\n  at f" },
        { name: "an error without a stack", value: errorWith("boom", undefined), want: "boom" },
        { name: "a string", value: "plain text", want: "plain text" },
        { name: "an object", value: { code: 3 }, want: '{"code":3}' },
        { name: "undefined", value: undefined, want: "undefined" },
        { name: "a value JSON can't hold", value: cyclic, want: "[object Object]" },
    ])("$name", ({ value, want }) => {
        expect(errorDetails(value)).toBe(want);
    });
});

describe("log lines", () => {
    it("a script error names its place and the error's details, or the event's message", () => {
        const withError = new ErrorEvent("error", {
            message: "Uncaught Error: boom",
            filename: "tovrin://localhost/assets/index.js",
            lineno: 12,
            colno: 5,
            error: errorWith("boom", "Error: boom\n  at f"),
        });
        expect(scriptErrorMessage(withError)).toBe(
            "Script error at tovrin://localhost/assets/index.js:12:5: Error: boom\n  at f",
        );
        const withoutError = new ErrorEvent("error", {
            message: "Script error.",
            filename: "x.js",
            lineno: 1,
            colno: 2,
        });
        expect(scriptErrorMessage(withoutError)).toBe("Script error at x.js:1:2: Script error.");
    });

    it("an unhandled rejection carries the reason's details, or stands alone without any", () => {
        const event = (reason: unknown) =>
            ({ reason }) as unknown as PromiseRejectionEvent;
        expect(rejectionMessage(event("gone"))).toBe("Unhandled promise rejection: gone");
        expect(rejectionMessage(event(""))).toBe("Unhandled promise rejection");
    });

    it("a crash gives message, component stack and details", () => {
        const error = errorWith("boom", "Error: boom\n  at render");
        expect(crashLogMessage(error, "\n    in Page\n    in AppShell")).toBe(
            "The window crashed: boom\nComponents:\n    in Page\n    in AppShell: Error: boom\n  at render",
        );
    });

    it("a failing log call is swallowed, as is a window without the shell", async () => {
        installFakeShell({ log_from_ui: () => Promise.reject(new Error("closed")) });
        expect(() => logToBackEnd("error", "text")).not.toThrow();
        await settle();
        delete window.__TOVRIN_SHELL__;
        expect(() => logToBackEnd("error", "text")).not.toThrow();
        await settle();
    });
});
