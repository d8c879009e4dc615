import { describe, expect, it } from "vitest";
import type { Os } from "../bindings";
import {
    cacheLimitChoices,
    isSameDataFolder,
    managerFolderTarget,
    targetVersionChoices,
    themeChoices,
} from "./settingsChoices";

describe("cache limit choices", () => {
    it("labels the fixed limits in the byte-size format", () => {
        expect(cacheLimitChoices(1024).map((choice) => choice.label)).toEqual([
            "Don't keep any",
            "Up to 512 MB",
            "Up to 1.0 GB",
            "Up to 2.0 GB",
            "Up to 5.0 GB",
            "Up to 10 GB",
        ]);
    });

    it("offers a stored limit of another size in its place", () => {
        const values = cacheLimitChoices(3000).map((choice) => choice.value);
        expect(values).toEqual([0, 512, 1024, 2048, 3000, 5120, 10240]);
    });
});

describe("target game version choices", () => {
    it("puts a target no longer listed first among the specific versions", () => {
        const choices = targetVersionChoices("1.19.8", "1.21.5", ["1.21.5", "1.20.12"]);
        expect(choices.specific.map((choice) => choice.label)).toEqual([
            "Vintage Story 1.19.8",
            "Vintage Story 1.21.5",
            "Vintage Story 1.20.12",
        ]);
        expect(choices.installed).toEqual({ value: "", label: "The installed game (1.21.5)" });
    });

    it.each([["", null], ["latest", "1.21.5"], ["1.21.5", "1.21.5"]])(
        "adds nothing for the target %j",
        (target, installed) => {
            const choices = targetVersionChoices(target, installed, ["1.21.5"]);
            expect(choices.specific.map((choice) => choice.value)).toEqual(["1.21.5"]);
        },
    );

    it("names an unknown installed version", () => {
        expect(targetVersionChoices(null, null, []).installed.label).toBe("The installed game (unknown)");
    });
});

describe("backup source comparison", () => {
    const cases: [Os, string, string, boolean][] = [
        ["windows", "C:\\Users\\Pat\\AppData\\Roaming\\VintagestoryData\\", "c:/users/pat/appdata/roaming/vintagestorydata", true],
        ["windows", "C:\\Games\\Other", "C:\\Games\\Data", false],
        ["linux", "/home/pat/.config/VintagestoryData/", "/home/pat/.config/VintagestoryData", true],
        ["linux", "/home/pat/.config/vintagestorydata", "/home/pat/.config/VintagestoryData", false],
        ["macos", "/Users/pat/Library/Application Support/VintagestoryData", "/Users/pat/Library/Application Support/vintagestorydata", false],
        ["macos", "/Users/pat/VS//", "/Users/pat/VS", true],
    ];
    it.each(cases)("on %s compares %j with %j", (os, source, dataDir, same) => {
        expect(isSameDataFolder(source, dataDir, os)).toBe(same);
    });

    it("knows no source as another folder", () => {
        expect(isSameDataFolder(null, "/data", "linux")).toBe(false);
    });
});

describe("manager folder target", () => {
    it.each([
        ["linux", "/home/pat/games/", "/home/pat/games/tovrin"],
        ["macos", "/Users/pat/Apps", "/Users/pat/Apps/Tovrin"],
        ["windows", "D:\\Games\\", "D:\\Games\\Tovrin"],
    ] as [Os, string, string][])("on %s puts %j into %j", (os, parent, target) => {
        expect(managerFolderTarget(parent, os)).toBe(target);
    });
});

describe("theme choices", () => {
    it("offers Custom only with a custom palette", () => {
        expect(themeChoices(false).map((choice) => choice.label)).toEqual(["Dark VS", "Dark", "Light"]);
        expect(themeChoices(true).map((choice) => choice.label)).toEqual(["Dark VS", "Dark", "Light", "Custom"]);
    });
});
