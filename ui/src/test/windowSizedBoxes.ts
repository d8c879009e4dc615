// The test document lays nothing out, so a virtualised table would draw no rows: for the tests of
// one file, every element's box gets the inner size of a window's (800 by 1200 pixels).

import { afterAll, beforeAll } from "vitest";

export function giveBoxesAWindowSize(): void {
    beforeAll(() => {
        Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 800 });
        Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1200 });
    });
    afterAll(() => {
        // The element's own sizes (on Element.prototype) show through again.
        Reflect.deleteProperty(HTMLElement.prototype, "clientHeight");
        Reflect.deleteProperty(HTMLElement.prototype, "clientWidth");
    });
}
