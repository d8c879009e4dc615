import { describe, expect, it } from "vitest";
import {
    fitColumnsToContent,
    fitColumnWidths,
    gridTemplate,
    parseColumnLayout,
    serializeColumnLayout,
    tableMinWidth,
    toggleColumnHidden,
    visibleColumns,
    withColumnWidth,
    withoutColumnWidth,
    type ColumnDef,
} from "./columnLayout";

const COLUMNS: ColumnDef[] = [
    { id: "active", label: "Active", sort: null, width: 70, min: 70, hideable: false, resizable: false },
    { id: "name", label: "Name", sort: "name", width: 260, min: 160, hideable: false, resizable: true },
    { id: "version", label: "Version", sort: "version", width: 110, min: 80, hideable: true, resizable: true },
    { id: "side", label: "Side", sort: null, width: 90, min: 60, hideable: true, resizable: false },
];

const byId = (id: string) => COLUMNS.find((column) => column.id === id)!;

describe("parseColumnLayout", () => {
    it.each([
        ["not json", { widths: {}, hidden: [] }],
        ["[1,2]", { widths: {}, hidden: [] }],
        ["null", { widths: {}, hidden: [] }],
        ['{"widths":{"name":5000}}', { widths: { name: 800 }, hidden: [] }],
        ['{"widths":{"name":12}}', { widths: { name: 160 }, hidden: [] }],
        ['{"widths":{"version":99.6}}', { widths: { version: 100 }, hidden: [] }],
        ['{"widths":{"active":300,"side":200}}', { widths: {}, hidden: [] }], // not resizable
        ['{"widths":{"name":"300","version":null,"ghost":200}}', { widths: {}, hidden: [] }],
        ['{"hidden":["name","version","ghost",3]}', { widths: {}, hidden: ["version"] }], // name is not hideable
        ['{"widths":[300],"hidden":"side"}', { widths: {}, hidden: [] }],
    ])("%s reads as %j", (text, expected) => {
        expect(parseColumnLayout(text, COLUMNS)).toEqual(expected);
    });

    it("round-trips through the stored text", () => {
        const layout = { widths: { name: 300, version: 90 }, hidden: ["side"] };
        const text = serializeColumnLayout(layout);
        expect(text).toBe('{"widths":{"name":300,"version":90},"hidden":["side"]}');
        expect(parseColumnLayout(text, COLUMNS)).toEqual(layout);
        expect(serializeColumnLayout({ widths: {}, hidden: [] })).toBe('{"widths":{},"hidden":[]}');
    });
});

describe("visible columns and the grid", () => {
    it("drops hidden columns, uses stored widths and lets the flexible column take the rest", () => {
        const visible = visibleColumns(COLUMNS, { widths: { name: 300 }, hidden: ["version"] });
        expect(visible.map((column) => [column.def.id, column.width])).toEqual([
            ["active", 70],
            ["name", 300],
            ["side", 90],
        ]);
        expect(gridTemplate(visible, "name")).toBe("70px minmax(300px, 1fr) 90px");
        expect(tableMinWidth(visible)).toBe(460);
    });
});

describe("changing the layout", () => {
    it("toggles only hideable columns, and toggles add up", () => {
        const empty = { widths: {}, hidden: [] };
        expect(toggleColumnHidden(empty, byId("name"))).toBe(empty);
        const once = toggleColumnHidden(empty, byId("version"));
        const twice = toggleColumnHidden(once, byId("side"));
        expect(twice.hidden).toEqual(["version", "side"]);
        expect(toggleColumnHidden(twice, byId("version")).hidden).toEqual(["side"]);
    });

    it("clamps a stored width and removes it again on reset", () => {
        const wide = withColumnWidth({ widths: {}, hidden: [] }, byId("version"), 1200);
        expect(wide.widths).toEqual({ version: 800 });
        expect(withColumnWidth(wide, byId("side"), 200)).toBe(wide);
        expect(withoutColumnWidth(wide, "version").widths).toEqual({});
    });
});

describe("fitting the default widths to the frame", () => {
    const widths = (layout: { widths: Record<string, number>; hidden: string[] }, available: number | null) =>
        fitColumnWidths(visibleColumns(COLUMNS, layout), layout, available).map((column) => column.width);
    const noLayout = { widths: {}, hidden: [] };

    it.each([
        ["not measured yet", null, [70, 260, 110, 90]],
        ["room enough", 600, [70, 260, 110, 90]],
        ["narrower: each gives its share of the room above its minimum", 450, [70, 210, 95, 75]],
        ["narrower than the minimums", 200, [70, 160, 80, 60]],
    ])("%s", (_case, available, expected) => {
        expect(widths(noLayout, available)).toEqual(expected);
        expect(tableMinWidth(fitColumnWidths(visibleColumns(COLUMNS, noLayout), noLayout, available))).toBeLessThanOrEqual(
            Math.max(available ?? Infinity, 370),
        );
    });

    it("keeps a width the player set and narrows only the others", () => {
        expect(widths({ widths: { name: 300 }, hidden: [] }, 500)).toEqual([70, 300, 80, 60]);
        expect(widths({ widths: { version: 100 }, hidden: ["side"] }, 400)).toEqual([70, 230, 100]);
    });
});

describe("fitting the columns to what their content needs", () => {
    // The name needs 200, the version 90, the date 150 whole or 90 compact, the side 70.
    const columns: ColumnDef[] = [
        { id: "name", label: "Name", sort: "name", width: 220, min: 120, hideable: false, resizable: true },
        { id: "version", label: "Version", sort: "version", width: 80, min: 50, hideable: true, resizable: true, givesWay: 2 },
        { id: "modified", label: "Modified", sort: "modified", width: 150, min: 60, hideable: true, resizable: true, givesWay: 3, compactsAt: 5 },
        { id: "side", label: "Side", sort: "side", width: 70, min: 44, hideable: true, resizable: true, givesWay: 4 },
    ];
    const needs = new Map([
        ["name", { full: 200 }],
        ["version", { full: 90 }],
        ["modified", { full: 150, compact: 90 }],
        ["side", { full: 70 }],
    ]);
    const fit = (available: number | null, layout = { widths: {}, hidden: [] as string[] }) => {
        const fitted = fitColumnsToContent(visibleColumns(columns, layout), layout, available, needs);
        return { widths: Object.fromEntries(fitted.columns.map((column) => [column.def.id, column.width])), compact: [...fitted.compact] };
    };

    it.each([
        ["room for all", 600, { name: 200, version: 90, modified: 150, side: 70 }, []],
        ["the date's compact form first", 460, { name: 200, version: 90, modified: 90, side: 70 }, ["modified"]],
        ["then the side is left out", 400, { name: 200, version: 90, modified: 90 }, ["modified"]],
        ["then the date", 300, { name: 200, version: 90 }, []],
        ["then the version", 250, { name: 200 }, []],
        ["at last the name narrows, to its minimum at most", 150, { name: 150 }, []],
        ["not measured yet: nothing gives way", null, { name: 200, version: 90, modified: 150, side: 70 }, []],
    ])("%s", (_case, available, widths, compact) => {
        expect(fit(available)).toEqual({ widths, compact });
    });

    it("keeps what the player set: a sized column neither gives way nor changes", () => {
        expect(fit(400, { widths: { side: 100 }, hidden: [] })).toEqual({ widths: { name: 200, version: 90, side: 100 }, compact: [] });
        expect(fit(600, { widths: {}, hidden: ["version"] }).widths).toEqual({ name: 200, modified: 150, side: 70 });
    });
});
