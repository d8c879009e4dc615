import { describe, expect, it } from "vitest";
import { updateProgressLabel } from "./updateProgressLabel";

describe("updateProgressLabel", () => {
    it.each([
        ["queued", null, null, "Waiting…"],
        ["downloading", 41.6, "ignored", "Downloading 42%"],
        ["downloading", 0, null, "Downloading 0%"],
        ["downloading", null, "Fetching from mirror", "Fetching from mirror"],
        ["downloading", null, "", "Downloading…"],
        ["downloading", null, null, "Downloading…"],
        ["installing", 100, null, "Installing…"],
        ["done", 100, null, null],
        ["failed", null, "Network error", null],
    ])("%s %s %s gives %s", (stage, percent, message, label) => {
        expect(updateProgressLabel({ stage, percent, message })).toBe(label);
    });
});
