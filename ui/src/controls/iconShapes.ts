// The drawings of the icon set on a 24 × 24 grid: path data, circles and rectangles, stroked with
// round ends by the icon component.

import type { IconName } from "../lib/iconNames";

export type IconShape =
    | string
    | { circle: readonly [cx: number, cy: number, r: number] }
    | { rect: readonly [x: number, y: number, width: number, height: number, radius: number] };

const dot = (x: number, y: number) => `M${x} ${y}h.01`;
const cloud = "M7 18.5h10a4 4 0 0 0 .6-7.95 6 6 0 0 0-11.4-1.45A4.7 4.7 0 0 0 7 18.5z";
const person = [{ circle: [10, 8, 3.5] }, "M3.5 20a6.5 6.5 0 0 1 13 0"] as const;
const ring = { circle: [12, 12, 9] } as const;

export const ICON_SHAPES: Readonly<Record<IconName, readonly IconShape[]>> = {
    library: [{ rect: [3.5, 4, 4, 16, 0.8] }, { rect: [9.5, 4, 4, 16, 0.8] }, "M15.8 5.6l3.3-.9 3 14.4-3.3.9z"],
    lists: ["M9 6h11", "M9 12h11", "M9 18h11", dot(4.5, 6), dot(4.5, 12), dot(4.5, 18)],
    layers: ["M12 3.5 21 8.2 12 13 3 8.2z", "M3 12.3 12 17l9-4.7", "M3 16.3 12 21l9-4.7"],
    history: ["M3.5 12a8.5 8.5 0 1 0 2.5-6", "M3.5 3.5V8H8", "M12 7.5V12l3 2"],
    compass: [ring, "M15.5 8.5l-2 5-5 2 2-5z"],
    community: [{ circle: [9, 8, 3] }, "M3 20a6 6 0 0 1 12 0", { circle: [17, 9, 2.5] }, "M16.5 14.1A5 5 0 0 1 21 19.5"],
    config: ["M4 6h10", "M18 6h2", { circle: [16, 6, 2] }, "M4 12h4", "M12 12h8", { circle: [10, 12, 2] }, "M4 18h12", { circle: [18, 18, 2] }],
    settings: [{ circle: [12, 12, 3] }, { circle: [12, 12, 6.5] }, "M12 2.5v3", "M12 18.5v3", "M2.5 12h3", "M18.5 12h3", "M5.3 5.3l2.1 2.1", "M16.6 16.6l2.1 2.1", "M5.3 18.7l2.1-2.1", "M16.6 7.4l2.1-2.1"],
    sidebar: [{ rect: [3, 4, 18, 16, 2] }, "M9 4v16"],
    help: [ring, "M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .9-1 1.6v.4", dot(12, 17)],
    play: ["M7 4.5v15l12-7.5z"],
    search: [{ circle: [11, 11, 6.5] }, "M20 20l-4.4-4.4"],
    refresh: ["M4.5 11a7.5 7.5 0 0 1 13.2-4L20 9", "M20 4v5h-5", "M19.5 13a7.5 7.5 0 0 1-13.2 4L4 15", "M4 20v-5h5"],
    check: ["M5 12.5l4.5 4.5L19 7.5"],
    update: [ring, "M12 16.5v-9", "M8.5 11 12 7.5l3.5 3.5"],
    warning: ["M12 3.5 2.8 19.5h18.4z", "M12 10v4", dot(12, 16.8)],
    panel: [{ rect: [3, 4, 18, 16, 2] }, "M15 4v16"],
    close: ["M6 6l12 12", "M18 6 6 18"],
    download: ["M12 4v11", "M7.5 10.5 12 15l4.5-4.5", "M5 19.5h14"],
    comment: ["M4 5h16v11H9.5L4 20z"],
    follow: [...person, "M19 8v6", "M16 11h6"],
    published: [cloud, "M9.5 13.5l2 2 3.5-3.5"],
    folder: ["M3 6.5A1.5 1.5 0 0 1 4.5 5H9l2 2.5h8.5A1.5 1.5 0 0 1 21 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 18.5z"],
    plus: ["M12 5v14", "M5 12h14"],
    minus: ["M5 12h14"],
    save: ["M5 4h11l3 3v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1z", "M8 4v5h7V4", "M8 20v-6h8v6"],
    trash: ["M4 7h16", "M9 7V4.5h6V7", "M6 7l1 13h10l1-13", "M10 11v5", "M14 11v5"],
    edit: ["M4 20l1-4.5L15.5 5a2.1 2.1 0 0 1 3 3L8 18.5z", "M13.5 7l3 3"],
    external: ["M14 4h6v6", "M20 4l-9 9", "M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"],
    copy: [{ rect: [8, 8, 12, 12, 2] }, "M16 8V5a1 1 0 0 0-1-1H5a1 1 0 0 0-1 1v10a1 1 0 0 0 1 1h3"],
    import: ["M12 3v12", "M7.5 10.5 12 15l4.5-4.5", "M4 15v4a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-4"],
    export: ["M12 15V3", "M7.5 7.5 12 3l4.5 4.5", "M4 15v4a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-4"],
    undo: ["M9 14 4 9l5-5", "M4 9h10.5a5.5 5.5 0 0 1 0 11H11"],
    reset: ["M4 12a8 8 0 1 0 2.3-5.7L4 8.5", "M4 3.5v5h5"],
    toggleOn: [{ rect: [2, 7, 20, 10, 5] }, { circle: [17, 12, 2.5] }],
    toggleOff: [{ rect: [2, 7, 20, 10, 5] }, { circle: [7, 12, 2.5] }],
    star: ["M12 3.5l2.6 5.3 5.9.9-4.3 4.1 1 5.8L12 16.9l-5.2 2.7 1-5.8-4.3-4.1 5.9-.9z"],
    eye: ["M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z", { circle: [12, 12, 3] }],
    hide: ["M3 3l18 18", "M10.6 6.1A9.7 9.7 0 0 1 12 5.5c6 0 9.5 6.5 9.5 6.5a16 16 0 0 1-2.6 3.4", "M6.6 6.6C4 8.3 2.5 12 2.5 12S6 18.5 12 18.5a9 9 0 0 0 4.4-1.1", "M9.9 9.9a3 3 0 0 0 4.2 4.2"],
    unpublish: [cloud, "M10 12l4 4", "M14 12l-4 4"],
    unfollow: [...person, "M16 11h6"],
    stop: [{ rect: [6, 6, 12, 12, 1.5] }],
    swap: ["M7 4 3 8l4 4", "M3 8h14", "M17 12l4 4-4 4", "M21 16H7"],
    load: ["M5 4h14", "M5 8h14", "M12 11v9", "M8.5 16.5 12 20l3.5-3.5"],
    goTo: [ring, "M8 12h8", "M13 8.5 16.5 12 13 15.5"],
    backup: [{ rect: [3, 4, 18, 4, 1] }, "M5 8v11a1 1 0 0 0 1 1h12a1 1 0 0 0 1-1V8", "M10 12h4"],
    chevronLeft: ["M15 5l-7 7 7 7"],
    chevronRight: ["M9 5l7 7-7 7"],
    chevronDown: ["M5 9l7 7 7-7"],
    chevronUp: ["M5 15l7-7 7 7"],
    flag: ["M5 21V4", "M5 4h12l-2 4 2 4H5"],
    send: ["M21 3 3 10.5l7 3 3 7.5z", "M21 3 10 13.5"],
    globe: [ring, "M3 12h18", "M12 3c2.5 2.7 3.8 5.7 3.8 9s-1.3 6.3-3.8 9c-2.5-2.7-3.8-5.7-3.8-9S9.5 5.7 12 3z"],
    eraser: ["M9 20h11", "M4.6 13.6l8.8-8.8a2 2 0 0 1 2.8 0l2.9 2.9a2 2 0 0 1 0 2.8L12 17.6a2 2 0 0 1-1.4.6H8.4a2 2 0 0 1-1.4-.6l-2.4-2.4a2 2 0 0 1 0-2.8z", "M9 9.2l5 5"],
    detect: [{ circle: [12, 12, 7] }, "M12 2v4", "M12 18v4", "M2 12h4", "M18 12h4", dot(12, 12)],
    skip: ["M5 5v14l10-7z", "M19 5v14"],
    wrench: ["M15 4a5 5 0 0 0-4.6 6.9L4 17.3 6.7 20l6.4-6.4A5 5 0 0 0 20 9l-3 3-3-1-1-3z"],
    bellOff: ["M18 11v5l1.5 2h-15L6 16v-5a6 6 0 0 1 10-4.5", "M10 21h4", "M3 3l18 18"],
    offline: ["M3 3l18 18", "M8.5 16.5a5 5 0 0 1 7 0", "M5 12.9a10 10 0 0 1 4-2.4", "M15.5 10.7A10 10 0 0 1 19 12.9", "M2 9.3a15 15 0 0 1 3.3-2.3", "M10 5.1A15 15 0 0 1 22 9.3", dot(12, 20)],
    code: ["M8 7l-5 5 5 5", "M16 7l5 5-5 5", "M14 4l-4 16"],
    info: [ring, "M12 11v6", dot(12, 7.5)],
    alert: [ring, "M12 7v6", dot(12, 16.5)],
};
