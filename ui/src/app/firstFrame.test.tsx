import { afterEach, describe, expect, it, vi } from "vitest";
import { layoutKey } from "../lib/storageKeys";
import { placeFirstFrame, storedLayoutScript, styleSheetFirst, type FirstFrame } from "./firstFrame";

const FRAME: FirstFrame = {
    head: '<link rel="preload" as="image" href="/logo.png"/>',
    root: '<div class="app-frame">frame</div>',
    script: "void 0",
};

const PAGE = `<!doctype html><html><head><title>T</title><script type="module" src="/a.js"></script></head>
<body><div id="root"></div></body></html>`;

describe("placeFirstFrame", () => {
    it("puts the markup in the root, the script right after it and the hints at the end of the head", () => {
        expect(placeFirstFrame(PAGE, FRAME)).toBe(
            `<!doctype html><html><head><title>T</title><script type="module" src="/a.js"></script>` +
                `<link rel="preload" as="image" href="/logo.png"/></head>\n<body>` +
                `<div id="root"><div class="app-frame">frame</div></div><script>void 0</script></body></html>`,
        );
    });

    it.each([
        ["no root", PAGE.replace('<div id="root"></div>', "")],
        ["a root that already holds markup", PAGE.replace('<div id="root"></div>', '<div id="root">x</div>')],
        ["two roots", PAGE.replace("</body>", '<div id="root"></div></body>')],
        ["no head before the root", PAGE.replace("</head>", "")],
    ])("refuses a page with %s", (_, page) => {
        expect(() => placeFirstFrame(page, FRAME)).toThrow();
    });

    it("refuses a script that would end early", () => {
        expect(() => placeFirstFrame(PAGE, { ...FRAME, script: 'x="</SCRIPT>"' })).toThrow();
    });
});

describe("styleSheetFirst", () => {
    const built = `<head>
      <title>T</title>
      <script type="module" crossorigin src="/assets/index.js"></script>
      <link rel="stylesheet" crossorigin href="/assets/style.css">
    </head>`;

    it("asks for the style sheet before the script", () => {
        expect(styleSheetFirst(built)).toBe(`<head>
      <title>T</title>
      <link rel="stylesheet" crossorigin href="/assets/style.css">
      <script type="module" crossorigin src="/assets/index.js"></script>
    </head>`);
    });

    it("leaves a page alone whose sheet comes first, and refuses one without a sheet", () => {
        const sorted = styleSheetFirst(built);
        expect(styleSheetFirst(sorted)).toBe(sorted);
        expect(() => styleSheetFirst("<head><script src=a.js></script></head>")).toThrow();
    });
});

describe("the stored layout script", () => {
    afterEach(() => {
        localStorage.clear();
        document.body.innerHTML = "";
    });

    function runOnFrame(): boolean {
        document.body.innerHTML = '<div id="root"><div class="app-frame"></div></div>';
        new Function(storedLayoutScript())();
        return document.querySelector(".app-frame")!.classList.contains("app-frame--collapsed");
    }

    // As the layout value reads it: only the stored JSON `true` collapses the sidebar.
    it.each([
        ["true", true],
        [" true ", true],
        ["false", false],
        ['"true"', false],
        ["1", false],
        ["{", false],
        [null, false],
    ])("stored %j collapses: %s", (stored, collapsed) => {
        if (stored !== null) localStorage.setItem(layoutKey("sidebar"), stored);
        expect(runOnFrame()).toBe(collapsed);
    });

    it("leaves the frame as drawn when the storage can't be read, or there is no frame", () => {
        vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
            throw new Error("denied");
        });
        expect(runOnFrame()).toBe(false);
        vi.restoreAllMocks();
        localStorage.setItem(layoutKey("sidebar"), "true");
        document.body.innerHTML = "";
        expect(() => new Function(storedLayoutScript())()).not.toThrow();
    });
});
