import { describe, expect, it } from "vitest";
import {
    averageVerdict,
    isProblemOption,
    REPORT_OPTIONS,
    reportOptionLabel,
    reportOptionShortLabel,
} from "./reportOptions";

describe("averageVerdict", () => {
    it.each([
        [[0, 0, 0, 0, 0], null],
        [[], null],
        [[3, 0, 0, 0, 0], "fullyFunctional"],
        [[1, 1, 0, 0, 0], "noIssuesSoFar"], // 0.5 rounds up
        [[2, 1, 0, 0, 0], "fullyFunctional"], // 0.33
        [[0, 0, 0, 0, 7], "crashesOrFreezesGame"],
        [[1, 0, 0, 0, 1], "someIssuesButWorks"], // 2.0
        [[0, 0, 0, 0, 1, 5], "crashesOrFreezesGame"], // capped at the last option
    ])("%j gives %s", (counts, verdict) => {
        expect(averageVerdict(counts)).toBe(verdict);
    });
});

describe("report option vocabulary", () => {
    it("keeps the fixed order, best first", () => {
        expect(REPORT_OPTIONS.map((option) => option.value)).toEqual([
            "fullyFunctional",
            "noIssuesSoFar",
            "someIssuesButWorks",
            "notFunctional",
            "crashesOrFreezesGame",
        ]);
    });

    it("labels known values and shows unknown ones as themselves", () => {
        expect(reportOptionLabel("someIssuesButWorks")).toBe("Some issues, but works");
        expect(reportOptionShortLabel("crashesOrFreezesGame")).toBe("Crashes");
        expect(reportOptionLabel("mostlyFine")).toBe("mostlyFine");
        expect(reportOptionShortLabel("mostlyFine")).toBe("mostlyFine");
    });

    it("treats only the last two answers as problems", () => {
        expect(REPORT_OPTIONS.filter((option) => isProblemOption(option.value)).map((o) => o.value)).toEqual([
            "notFunctional",
            "crashesOrFreezesGame",
        ]);
    });
});
