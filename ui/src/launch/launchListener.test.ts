import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LaunchProgress } from "../bindings";
import { toast } from "../lib/toast";
import {
    handleBackupProgress,
    handleLaunchProgress,
    launchState,
    markCancelling,
    resetLaunchState,
    STARTED_CLOSE_MS,
} from "./launchListener";
import { launchBarValue, launchText, launchTitle } from "./launchView";

function progress(change: Partial<LaunchProgress> = {}): LaunchProgress {
    return {
        stage: "running",
        stepKind: "checkingMods",
        step: 1,
        total: 4,
        label: "Checking mods",
        world: null,
        percent: null,
        canCancel: true,
        ...change,
    };
}

describe("launch listener", () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => {
        resetLaunchState();
        vi.useRealTimers();
    });

    it("closes 1500 ms after the start unless another event comes", () => {
        handleLaunchProgress(progress({ stage: "started", step: 4, stepKind: "starting" }));
        vi.advanceTimersByTime(STARTED_CLOSE_MS - 1);
        expect(launchState().progress?.stage).toBe("started");
        vi.advanceTimersByTime(1);
        expect(launchState().progress).toBeNull();

        handleLaunchProgress(progress({ stage: "started", step: 4 }));
        vi.advanceTimersByTime(1000);
        handleLaunchProgress(progress({ step: 1 }));
        vi.advanceTimersByTime(5000);
        expect(launchState().progress?.stage).toBe("running");
    });

    it("keeps the backup percent within a step and clears it with the next", () => {
        handleLaunchProgress(progress({ step: 2, stepKind: "dataBackup", label: "Backing up" }));
        handleBackupProgress({ percent: 40, label: "Saves" });
        handleLaunchProgress(progress({ step: 2, stepKind: "dataBackup", label: "Backing up" }));
        expect(launchState().backupPercent).toBe(40);
        handleLaunchProgress(progress({ step: 3, stepKind: "worldBackup" }));
        expect(launchState().backupPercent).toBeNull();
    });

    it("a new launch's first step clears the cancelling flag", () => {
        handleLaunchProgress(progress({ step: 2 }));
        markCancelling();
        handleLaunchProgress(progress({ step: 3 }));
        expect(launchState().cancelling).toBe(true);
        handleLaunchProgress(progress({ step: 1 }));
        expect(launchState().cancelling).toBe(false);
    });

    it("a cancelled launch closes with the info toast, a failed one silently", () => {
        const info = vi.spyOn(toast, "info");
        handleLaunchProgress(progress());
        handleLaunchProgress(progress({ stage: "cancelled" }));
        expect(launchState().progress).toBeNull();
        expect(info).toHaveBeenCalledWith("Nothing was changed, and the game wasn't started.", {
            id: "launch",
            title: "Launch cancelled",
        });
        handleLaunchProgress(progress());
        handleLaunchProgress(progress({ stage: "failed" }));
        expect(launchState().progress).toBeNull();
        expect(info).toHaveBeenCalledTimes(1);
    });
});

describe("launch dialog view", () => {
    const cases: [string, LaunchProgress, number | null, boolean, number, string][] = [
        ["data backup at 50 %", progress({ step: 2, stepKind: "dataBackup", label: "Backing up your data folder", percent: 10 }), 50, false, 1.5 / 4, "Backing up your data folder… 50%"],
        ["no percent", progress({ step: 3, stepKind: "worldBackup", label: "Backing up the world" }), 70, false, 2 / 4, "Backing up the world…"],
        ["event percent rounded down", progress({ step: 3, stepKind: "worldBackup", label: "Copying", percent: 99.9 }), null, false, (2 + 0.999) / 4, "Copying… 99%"],
        ["cancelling", progress({ step: 1 }), null, true, 0, "Cancelling…"],
        ["started", progress({ stage: "started", step: 4, stepKind: "starting" }), null, false, 1, "Vintage Story is starting."],
        ["out of range", progress({ step: 5, total: 4, percent: 100 }), null, false, 1, "Checking mods… 100%"],
    ];
    it.each(cases)("%s", (_name, event, backup, cancelling, bar, text) => {
        expect(launchBarValue(event, backup)).toBeCloseTo(bar);
        expect(launchText(event, backup, cancelling)).toBe(text);
    });

    it("names the world in the title", () => {
        expect(launchTitle(progress({ world: "Fjord" }))).toBe('Starting "Fjord"');
        expect(launchTitle(progress())).toBe("Starting Vintage Story");
    });
});
