import { beforeEach, describe, expect, it } from "vitest";
import { readLayoutValue } from "../lib/layoutValues";
import { quickSwitchOn, setQuickSwitch, setQuickSwitchConfigs } from "./quickSwitchPreference";

const mode = () => readLayoutValue("modlist-quick-switch", "review");

describe("Quick switch preference", () => {
    beforeEach(() => window.localStorage.clear());

    it("ticking again restores the last config choice", () => {
        setQuickSwitch(true);
        expect(mode()).toBe("keep-configs");
        setQuickSwitchConfigs("use-list-configs");
        setQuickSwitch(false);
        expect(mode()).toBe("review");
        expect(quickSwitchOn(mode())).toBe(false);
        setQuickSwitch(true);
        expect(mode()).toBe("use-list-configs");
    });

    it.each([["review", false], ["keep-configs", true], ["use-list-configs", true], ["other", false]])(
        "mode %j is on: %s",
        (stored, on) => expect(quickSwitchOn(stored)).toBe(on),
    );
});
