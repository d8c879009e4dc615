// The frame drawn when the page is built, in chromium against `tovrin-devtool serve`: the served
// page's root holds the very frame React draws first (while no command has been answered), React
// takes the root over with no second copy left behind, and a sidebar the player collapsed is
// drawn collapsed before any of the page's script has run, under the served policy.
import type { Page } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { collectPolicyViolations, skipsForMissingPrerequisite, startServe, waitForLiveFrame, type Served } from "./serveHarness";

const skipped = skipsForMissingPrerequisite("the end-to-end tests of the frame drawn ahead of time");

/**
 * The root's content in a form for comparing: each element with its attributes in name order (React
 * sets some in another order than the markup has them) and style attributes as the browser
 * writes them.
 */
function rootMarkup(page: Page, html: string | null): Promise<string> {
    return page.evaluate((html) => {
        const source = html === null ? document : new DOMParser().parseFromString(html, "text/html");
        const canonical = (node: Node): string => {
            if (node.nodeType !== Node.ELEMENT_NODE) {
                return node.nodeType === Node.TEXT_NODE ? node.textContent! : "";
            }
            const element = node as HTMLElement;
            const attributes = [...element.attributes]
                .map((attribute) =>
                    attribute.name === "style" ? `style="${element.style.cssText}"` : `${attribute.name}="${attribute.value}"`,
                )
                .sort();
            const children = [...element.childNodes].map(canonical).join("");
            return `<${element.localName} ${attributes.join(" ")}>${children}</${element.localName}>`;
        };
        return [...source.getElementById("root")!.childNodes].map(canonical).join("");
    }, html);
}

describe.skipIf(skipped)("the frame drawn ahead of time", () => {
    let served: Served | null = null;

    afterEach(async () => {
        await served?.stop();
        served = null;
    });

    async function open(options: { collapsed?: boolean; scripts: "run" | "blocked" }) {
        served ??= await startServe();
        const context = await served.browser.newContext();
        if (options.collapsed) {
            await context.addInitScript(() => localStorage.setItem("tovrin-layout:sidebar", "true"));
        }
        const page = await context.newPage();
        const policyViolations = collectPolicyViolations(page);
        // No command is ever answered, so React's frame stays its first one.
        await page.route("**/ipc/**", () => undefined);
        if (options.scripts === "blocked") {
            await page.route("**/assets/*.js", (route) => route.abort());
        }
        await page.goto(served.url);
        return { page, policyViolations };
    }

    it("is the frame React draws first, and React takes it over", async () => {
        const { page, policyViolations } = await open({ scripts: "run" });
        await waitForLiveFrame(page);

        const servedPage = await (await fetch(served!.url)).text();
        const drawn = await rootMarkup(page, servedPage);
        expect(drawn).toContain("Looking for Vintage Story…");
        expect(drawn).toContain('aria-current="page"');
        expect(await rootMarkup(page, null)).toBe(drawn);
        expect(await page.locator(".app-frame").count()).toBe(1);
        expect(policyViolations).toEqual([]);
    });

    it("draws a collapsed sidebar collapsed before the page's script runs", async () => {
        const blocked = await open({ collapsed: true, scripts: "blocked" });
        const drawnFrame = blocked.page.locator(".app-frame");
        await drawnFrame.waitFor();
        const drawnByReact = await drawnFrame.evaluate((frame) => Object.keys(frame).some((key) => key.startsWith("__react")));
        expect(drawnByReact).toBe(false);
        expect(await drawnFrame.getAttribute("class")).toBe("app-frame app-frame--collapsed");
        const width = await blocked.page.locator(".sidebar").evaluate((sidebar) => sidebar.getBoundingClientRect().width);
        expect(width).toBeLessThan(100);
        // The inline script ran: the served policy allows it by its hash.
        expect(blocked.policyViolations).toEqual([]);

        const live = await open({ collapsed: true, scripts: "run" });
        await waitForLiveFrame(live.page);
        expect(await live.page.locator(".app-frame").getAttribute("class")).toBe("app-frame app-frame--collapsed");
    });
});
