// Finding a modlist or world card by its title. A card is named by everything it shows, so it is
// found by the exact text of its title instead.
import type { Locator, Page } from "playwright-core";

/** The cards under `scope` whose title is exactly `title`. */
export function cardTitled(scope: Page | Locator, title: string): Locator {
    const page = "goto" in scope ? scope : scope.page();
    return scope.locator(".modlist-card", { has: page.locator(`.modlist-card__title:text-is(${JSON.stringify(title)})`) });
}
