import { describe, expect, it } from "vitest";
import type { ConfigCandidate } from "../bindings";
import { disabledModLine, disabledNote, offeredConfigs, quickChoice, sameNamedList, saveRequest } from "./saveDialogModel";
import { storedList } from "./testLists";

describe("same-named list", () => {
    const lists = [
        storedList({ name: "Survival" }),
        storedList({ name: "Before switch", kind: "backup", id: "Backups/Before switch.json" }),
        storedList({ name: "Friends", kind: "group" }),
    ];
    it.each([
        ["  SURVIVAL ", "Survival"],
        ["survival", "Survival"],
        ["before switch", null],
        ["friends", null],
        ["   ", null],
        ["Other", null],
    ])("%j replaces %j", (typed, replaced) => {
        expect(sameNamedList(typed, lists)?.name ?? null).toBe(replaced);
    });
});

describe("config files", () => {
    const config = (relativePath: string, modId: string | null): ConfigCandidate => ({
        relativePath,
        modId,
        modName: modId,
        sizeBytes: 10,
    });
    const configs = [config("loose.json", null), config("a.json", "alpha"), config("off.json", "Beta"), config("c.json", "gamma")];
    const offered = offeredConfigs(configs, [{ modId: "beta", name: "Beta mod" }]);

    it("leaves out the disabled mods' files and puts matched ones first", () => {
        expect(offered.matched.map((c) => c.relativePath)).toEqual(["a.json", "c.json"]);
        expect(offered.unmatched.map((c) => c.relativePath)).toEqual(["loose.json"]);
    });

    it.each([
        ["yours", ["a.json", "c.json"]],
        ["all", ["a.json", "c.json", "loose.json"]],
        ["none", []],
    ] as const)("quick choice %s", (choice, paths) => {
        expect([...quickChoice(choice, offered)]).toEqual(paths);
    });

    it("sends the chosen files, nulls for empty texts and overwrite only when replacing", () => {
        const request = saveRequest(
            { name: "Mine ", description: "", uploader: " ", gameVersion: "1.21.0", icon: "md-castle", iconColor: null },
            new Set(["loose.json", "c.json"]),
            offered,
            true,
        );
        expect(request).toEqual({
            name: "Mine ",
            description: null,
            gameVersion: "1.21.0",
            uploader: null,
            configs: [
                { relativePath: "c.json", modId: "gamma" },
                { relativePath: "loose.json", modId: null },
            ],
            overwrite: true,
            icon: "md-castle",
            iconColor: null,
        });
    });
});

describe("disabled mods", () => {
    it.each([
        [1, "1 disabled mod is left out"],
        [3, "3 disabled mods are left out"],
    ])("%i", (count, text) => expect(disabledNote(count)).toBe(text));
    it("names the id only when it differs", () => {
        expect(disabledModLine({ modId: "x", name: "x" })).toBe("x");
        expect(disabledModLine({ modId: "x", name: "Ex" })).toBe("Ex (x)");
    });
});
