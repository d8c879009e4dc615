import { describe, expect, it } from "vitest";
import { installedMod, modDbSummary, offer } from "../test/installedMods";
import { modColumnNeeds, type TableFonts } from "./modColumnNeeds";

// Every character 10 pixels wide in the cell's font, 12 in the bold ones: widths read off easily.
const fonts: TableFonts = { cell: "cell", title: "title", id: "id", header: "header" };
const measure = (text: string, font: string) => text.length * (font === "cell" || font === "id" ? 10 : 12);
const PADDING = 16 + 4;

describe("what the installed mods columns need", () => {
    const mods = [
        installedMod({ key: "a", name: "Carts", modId: "cartsandwagons", version: "1.19.8-rc.3", authors: ["Ann", "Bo"], modifiedMs: Date.UTC(2026, 11, 28, 16, 45) }),
        installedMod({ key: "b", name: "B", version: null, authors: Array(20).fill("Someone"), missingDependencies: [{ modId: "x", version: "*" }], loadError: "needs x" }),
    ];
    const needs = modColumnNeeds(mods, new Map(), 48, measure, fonts);

    it("takes the widest cell over all mods, with the cell's padding and parts", () => {
        // The id is wider than the bold name; the icon and its gap come before them.
        expect(needs.get("name")!.full).toBe(14 * 10 + 48 + 10 + PADDING);
        expect(needs.get("version")!.full).toBe(11 * 10 + PADDING);
        // The update button: the version with its icon, gap, padding and border (a longer one here).
        const wide = modColumnNeeds(mods, new Map([["a", modDbSummary({ update: offer("2.0.0-release.12") })]]), 48, measure, fonts);
        expect(wide.get("latest")!.full).toBe(16 * 10 + 14 + 4 + 16 + 2 + PADDING);
    });

    it("is never narrower than the header's label with its sort mark, and cuts long lists at a set width", () => {
        expect(needs.get("side")!.full).toBe("Side ▼".length * 12 + PADDING);
        expect(needs.get("authors")!.full).toBe(220);
    });

    it("knows the compact forms: the date without its time, the status as wide as its longest word", () => {
        const modified = needs.get("modified")!;
        expect(modified.compact).toBeLessThan(modified.full);
        const status = needs.get("status")!;
        expect(status.full).toBe("Missing dependency".length * 10 + PADDING);
        expect(status.compact).toBe(Math.max("dependency".length * 10, "Status ▼".length * 12) + PADDING);
        expect(needs.get("version")!.compact).toBeUndefined();
    });
});
