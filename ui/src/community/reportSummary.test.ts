import { describe, expect, it } from "vitest";
import { barLabel, legendLabel, reportFigures, worksLine } from "./reportSummary";

describe("report figures", () => {
    it.each([
        // counts best first, score, tone, options shown
        [[3, 0, 1, 0, 2], 67, "mixed", 3],
        [[4, 0, 0, 1, 0], 80, "good", 2],
        [[1, 0, 0, 0, 1], 50, "mixed", 2],
        [[0, 0, 1, 1, 1], 33, "bad", 3],
        [[0, 0, 0, 0, 1], 0, "bad", 1],
        [[79, 0, 0, 21, 0], 79, "mixed", 2],
    ])("%j scores %i (%s)", (counts, score, tone, shown) => {
        const figures = reportFigures(counts)!;
        expect(figures.score).toBe(score);
        expect(figures.tone).toBe(tone);
        expect(figures.counts).toHaveLength(shown);
        expect(figures.counts.every((entry) => entry.count > 0)).toBe(true);
    });

    it("has none without reports", () => {
        expect(reportFigures([0, 0, 0, 0, 0])).toBeNull();
    });

    it("counts its wording", () => {
        expect([worksLine(1), worksLine(6)]).toEqual(["of 1 player says it works", "of 6 players say it works"]);
        expect([barLabel(1, 1), barLabel(4, 6)]).toEqual(["1 of 1 player says it works", "4 of 6 players say it works"]);
        expect([legendLabel(1), legendLabel(2)]).toEqual(["1 player report", "2 player reports"]);
    });
});
