import { describe, expect, it } from "vitest";
import { changelogRange } from "./changelogRange";

// Releases 1.0.0 to 1.25.0, newest first.
const releases = Array.from({ length: 26 }, (_, index) => ({ version: `1.${25 - index}.0` }));
const versions = (list: { version: string }[]) => list.map((release) => release.version);

describe("the changelog range", () => {
    it("is the target alone when it is the installed version or older", () => {
        expect(versions(changelogRange("1.20.0", "1.20.0", releases))).toEqual(["1.20.0"]);
        expect(versions(changelogRange("1.20.0", "1.3.0", releases))).toEqual(["1.3.0"]);
    });

    it("gives the target and the 14 below it for twenty newer releases", () => {
        const range = changelogRange("1.0.0", "1.20.0", releases);
        expect(range).toHaveLength(15);
        expect(range[0]!.version).toBe("1.20.0");
        expect(range[14]!.version).toBe("1.6.0");
    });

    it("stops at the installed version", () => {
        expect(versions(changelogRange("1.22.0", "1.25.0", releases))).toEqual(["1.25.0", "1.24.0", "1.23.0"]);
    });

    it("is empty for a target missing from the releases", () => {
        expect(changelogRange("1.0.0", "9.9.9", releases)).toEqual([]);
    });

    it("stops at an older release when the installed one is not listed", () => {
        expect(versions(changelogRange("1.21.5", "1.23.0", releases))).toEqual(["1.23.0", "1.22.0"]);
    });
});
