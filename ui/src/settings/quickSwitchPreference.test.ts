import { beforeEach, describe, expect, it } from "vitest";
import { readLayoutValue } from "../lib/layoutValues";
import { storePreference } from "../modlists/quickSwitch";
import { setQuickSwitch } from "./quickSwitchPreference";

const mode = () => readLayoutValue("modlist-quick-switch", "review");

describe("Quick switch preference", () => {
    beforeEach(() => window.localStorage.clear());

    it("ticking again restores the last config choice", () => {
        setQuickSwitch(true);
        expect(mode()).toBe("keep-configs");
        storePreference("use-list-configs");
        setQuickSwitch(false);
        expect(mode()).toBe("review");
        setQuickSwitch(true);
        expect(mode()).toBe("use-list-configs");
    });
});
