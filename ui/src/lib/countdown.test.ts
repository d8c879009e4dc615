import { describe, expect, it } from "vitest";
import { Countdown } from "./countdown";

describe("Countdown", () => {
    it("uses up time only while running", () => {
        const clock = new Countdown(5000);
        expect(clock.remaining(0)).toBe(5000); // not started: nothing is used up
        clock.resume(1000);
        expect(clock.remaining(3000)).toBe(3000);
        clock.pause(3000); // the pointer moves over the toast
        expect(clock.remaining(60_000)).toBe(3000);
        clock.resume(60_000); // and away again: the time left runs out
        expect(clock.remaining(62_000)).toBe(1000);
        expect(clock.remaining(70_000)).toBe(0);
    });

    it("ignores repeated pauses and resumes", () => {
        const clock = new Countdown(1000);
        clock.resume(0);
        clock.resume(500);
        clock.pause(600);
        clock.pause(900);
        expect(clock.isRunning()).toBe(false);
        expect(clock.remaining(900)).toBe(400);
    });
});
