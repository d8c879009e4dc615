import { useRef } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { fire, render, rerender } from "../test/render";
import { readPageMemory, resetPageMemory, writePageMemory } from "./pageMemory";
import { useScrollMemory } from "./useScrollMemory";

afterEach(() => {
    resetPageMemory();
    window.sessionStorage.clear();
});

/** A list too short (still loading) to scroll to the stored position: it stays at `position`. */
function makeShort(element: HTMLElement | null, position: { top: number }) {
    if (element) {
        Object.defineProperty(element, "scrollTop", {
            configurable: true,
            get: () => position.top,
            set: () => undefined,
        });
    }
}

function List({ active, short }: { active: boolean; short?: { top: number } }) {
    const container = useRef<HTMLDivElement | null>(null);
    useScrollMemory("browse-scroll", container, active);
    return (
        <div
            ref={(element) => {
                container.current = element;
                if (short) {
                    makeShort(element, short);
                }
            }}
            data-testid="list"
        />
    );
}

const list = () => document.querySelector<HTMLElement>("[data-testid='list']")!;

describe("useScrollMemory", () => {
    it("puts the stored position back when the page is active, then stores every scroll", () => {
        writePageMemory("browse-scroll", 300);
        render(<List active />);
        expect(list().scrollTop).toBe(300);

        list().scrollTop = 120;
        fire(list(), new Event("scroll"));
        expect(readPageMemory("browse-scroll", 0)).toBe(120);
    });

    it("stores nothing while the page is hidden and restores on showing it again", () => {
        writePageMemory("browse-scroll", 300);
        const container = render(<List active={false} />);
        expect(list().scrollTop).toBe(0);
        list().scrollTop = 50;
        fire(list(), new Event("scroll"));
        expect(readPageMemory("browse-scroll", 0)).toBe(300);

        rerender(container, <List active />);
        expect(list().scrollTop).toBe(300);
    });

    it("keeps restoring while the list is too short, until the player scrolls with the wheel", () => {
        writePageMemory("browse-scroll", 300);
        const short = { top: 40 };
        render(<List active short={short} />);
        fire(list(), new Event("scroll"));
        expect(readPageMemory("browse-scroll", 0)).toBe(300); // still restoring: not stored

        fire(list(), new WheelEvent("wheel", { deltaY: -100 }));
        short.top = 10;
        fire(list(), new Event("scroll"));
        expect(readPageMemory("browse-scroll", 0)).toBe(10);
    });
});
