// The frame's one layout choice, the sidebar's collapsed state: the layout value that keeps it and
// the classes that draw it. The frame and the frame drawn ahead of time (firstFrame.tsx) both
// read it from here, so the two always agree.

import type { LayoutName } from "../lib/storageKeys";

export const SIDEBAR_LAYOUT_NAME: LayoutName = "sidebar";
export const FRAME_CLASS = "app-frame";
export const COLLAPSED_FRAME_CLASS = "app-frame--collapsed";

export function frameClassName(collapsed: boolean): string {
    return collapsed ? `${FRAME_CLASS} ${COLLAPSED_FRAME_CLASS}` : FRAME_CLASS;
}
