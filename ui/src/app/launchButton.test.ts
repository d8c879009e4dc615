import { describe, expect, it } from "vitest";
import { MISSING_DATA_FOLDER, testEnvironment } from "../test/environment";
import { launchButtonState } from "./launchButton";

describe("launchButtonState", () => {
    it.each([
        {
            name: "game and data folder found",
            environment: testEnvironment(),
            want: { enabled: true, label: "Launch Vintage Story", tooltip: undefined },
        },
        {
            name: "a custom shortcut without a game executable",
            environment: testEnvironment({ gameExecutable: null }, { customShortcutPath: "/s/vs.sh" }),
            want: { enabled: true, label: "Launch Vintage Story", tooltip: "Launch through /s/vs.sh" },
        },
        {
            name: "no shortcut and the data folder missing",
            environment: testEnvironment({ dataDir: MISSING_DATA_FOLDER }),
            want: { enabled: false, label: "Launch Vintage Story", tooltip: "Set the game and data folders first" },
        },
        {
            name: "no data folder detected at all",
            environment: testEnvironment({ dataDir: null }),
            want: { enabled: false, label: "Launch Vintage Story", tooltip: "Set the game and data folders first" },
        },
        {
            name: "no game executable",
            environment: testEnvironment({ gameExecutable: null }),
            want: { enabled: false, label: "Launch Vintage Story", tooltip: "Set the game and data folders first" },
        },
        {
            name: "environment not known yet",
            environment: undefined,
            want: { enabled: false, label: "Launch Vintage Story", tooltip: "Set the game and data folders first" },
        },
    ])("$name", ({ environment, want }) => {
        expect(launchButtonState(environment, false)).toEqual(want);
    });

    it("is disabled and says so while its call runs", () => {
        expect(launchButtonState(testEnvironment(), true)).toEqual({
            enabled: false,
            label: "Launching…",
            tooltip: undefined,
        });
    });
});
