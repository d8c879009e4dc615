// One opening of an own menu, as the menu provider hands it to the popup that draws it.

import type { MenuItem } from "./menuModel";
import type { Point } from "./menuPlacement";
import type { ScrollSnapshot } from "./scrollSnapshot";

export interface MenuRequest {
    /** Tells one opening from the next, so each gets a fresh popup. */
    serial: number;
    label: string;
    groups: MenuItem[][];
    point: Point;
    focusReturn: HTMLElement | null;
    /** Where the trigger's scrollers stood when the menu opened. */
    scrollAtOpen: ScrollSnapshot;
}
