// The frame's own state: the current page, the pages visited so far (each is created on its first
// visit and kept from then on), whether the help dialog is open, a dropped modlist file waiting
// for the Modlists page, and the latest request to show a mod's configuration. Plain values and
// pure transitions; the frame holds them in a reducer.

import type { ConfigFocusRequest } from "./pageProps";
import { FIRST_PAGE, type PageKey } from "./pages";

export interface FrameState {
    current: PageKey;
    visited: ReadonlySet<PageKey>;
    helpOpen: boolean;
    droppedPath: string | null;
    configFocus: ConfigFocusRequest | null;
}

export type FrameAction =
    | { type: "select"; page: PageKey }
    | { type: "fileDropped"; path: string }
    | { type: "droppedPathTaken" }
    | { type: "editConfig"; modId: string }
    | { type: "help"; open: boolean };

export const INITIAL_FRAME_STATE: FrameState = {
    current: FIRST_PAGE,
    visited: new Set([FIRST_PAGE]),
    helpOpen: false,
    droppedPath: null,
    configFocus: null,
};

function select(state: FrameState, page: PageKey): FrameState {
    if (state.current === page && state.visited.has(page)) {
        return state;
    }
    const visited = state.visited.has(page) ? state.visited : new Set([...state.visited, page]);
    return { ...state, current: page, visited };
}

export function frameReducer(state: FrameState, action: FrameAction): FrameState {
    switch (action.type) {
        case "select":
            return select(state, action.page);
        case "fileDropped":
            return { ...select(state, "modlists"), droppedPath: action.path };
        case "droppedPathTaken":
            return state.droppedPath === null ? state : { ...state, droppedPath: null };
        case "editConfig":
            return { ...select(state, "configs"), configFocus: { modId: action.modId } };
        case "help":
            return state.helpOpen === action.open ? state : { ...state, helpOpen: action.open };
    }
}
