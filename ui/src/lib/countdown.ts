// A countdown that only runs while nothing holds it: a toast's time counts only while the pointer is
// not over it, focus is not inside it and the window is visible. Paused time is not used up.
// Pure bookkeeping; the caller passes the clock in and sets its own timer.

export class Countdown {
    private remainingMs: number;
    private runningSince: number | null = null;

    constructor(durationMs: number) {
        this.remainingMs = durationMs;
    }

    /** Starts or resumes counting at `now`. */
    resume(now: number): void {
        if (this.runningSince === null) {
            this.runningSince = now;
        }
    }

    /** Stops counting at `now`, keeping the time left. */
    pause(now: number): void {
        if (this.runningSince !== null) {
            this.remainingMs = Math.max(0, this.remainingMs - (now - this.runningSince));
            this.runningSince = null;
        }
    }

    isRunning(): boolean {
        return this.runningSince !== null;
    }

    remaining(now: number): number {
        const spent = this.runningSince === null ? 0 : now - this.runningSince;
        return Math.max(0, this.remainingMs - spent);
    }
}
