import { describe, expect, it, vi } from "vitest";
import { settle } from "../test/render";
import { installFakeShell } from "../test/fakeShell";
import { droppedModlistPath, listenForModlistDrops } from "./fileDrop";

describe("droppedModlistPath", () => {
    it.each([
        { paths: ["/a/notes.txt", "/a/list.PDF"], want: "/a/list.PDF" },
        { paths: ["/a/notes.txt"], want: null },
        { paths: ["C:\\Lists\\mine.Json", "/b/other.json"], want: "C:\\Lists\\mine.Json" },
        { paths: ["/a/json", "/a/.pdf", "/a.json/readme"], want: null },
        { paths: [], want: null },
    ])("$paths gives $want", ({ paths, want }) => {
        expect(droppedModlistPath(paths)).toBe(want);
    });
});

describe("listenForModlistDrops", () => {
    it("reports drops of a modlist file only, and ignores enter, over and leave", async () => {
        const shell = installFakeShell();
        const onDropped = vi.fn();
        const stop = listenForModlistDrops(onDropped);
        await settle();
        shell.drop({ kind: "enter", paths: ["/a/list.json"], position: null });
        shell.drop({ kind: "over", paths: ["/a/list.json"], position: null });
        shell.drop({ kind: "drop", paths: ["/a/notes.txt"], position: null });
        shell.drop({ kind: "drop", paths: ["/a/list.json"], position: null });
        expect(onDropped.mock.calls).toEqual([["/a/list.json"]]);
        stop();
        expect(shell.dragDropListeners()).toBe(0);
    });

    it("undoes a subscription that stands only after listening was stopped", async () => {
        const shell = installFakeShell();
        const release = shell.holdDragDropSubscription();
        const onDropped = vi.fn();
        const stop = listenForModlistDrops(onDropped);
        await settle();
        stop();
        release();
        await settle();
        expect(shell.dragDropListeners()).toBe(0);
        shell.drop({ kind: "drop", paths: ["/a/list.json"], position: null });
        expect(onDropped).not.toHaveBeenCalled();
    });
});
