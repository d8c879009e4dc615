// The config editor's state and its rules: which view a document opens in, the change count and
// its wording, and switching between the Fields and Text views.

import type { ConfigDocument } from "../bindings";
import { countChanges } from "./configEdits";
import type { ConfigValue } from "./configValue";
import { readConfigJson } from "./readConfigJson";
import { writeConfigJson } from "./writeConfigJson";

export type EditorView = "fields" | "text";

export interface EditorState {
    view: EditorView;
    text: string;
    tree: ConfigValue | undefined;
    loaded: ConfigValue | undefined;
}

/**
 * The document's tree in the editor's model, when it is a JSON document with a tree. It is read
 * from the file's own text where that reads, since the back end's tree has lost the number texts
 * (1.50 comes back as 1.5); otherwise from the tree.
 */
export function loadedTree(document: ConfigDocument): ConfigValue | undefined {
    if (document.format !== "json" || document.tree === null) return undefined;
    const own = readConfigJson(document.text);
    if (own.ok) return own.value;
    const read = readConfigJson(document.tree);
    return read.ok ? read.value : undefined;
}

/** The state for a document; `keepView` is the view before a reload. */
export function editorStateFor(document: ConfigDocument, keepView?: EditorView): EditorState {
    const loaded = loadedTree(document);
    const view: EditorView = loaded === undefined ? "text" : (keepView ?? "fields");
    return { view, text: document.text, tree: loaded, loaded };
}

export function changeCount(state: EditorState, document: ConfigDocument): number {
    if (state.view === "fields") return countChanges(state.tree, state.loaded);
    return state.text === document.text ? 0 : 1;
}

export function changesText(state: EditorState, document: ConfigDocument): string {
    const count = changeCount(state, document);
    if (count === 0) return "";
    if (state.view === "text") return "Unsaved changes";
    return count === 1 ? "1 unsaved change" : `${count} unsaved changes`;
}

export type SwitchResult = { ok: true; state: EditorState } | { ok: false; error: string };

export function switchView(state: EditorState, document: ConfigDocument, to: EditorView): SwitchResult {
    if (to === state.view) return { ok: true, state };
    if (to === "text") {
        const changed = countChanges(state.tree, state.loaded) > 0;
        const text = changed && state.tree !== undefined ? writeConfigJson(state.tree) : state.text;
        return { ok: true, state: { ...state, view: "text", text } };
    }
    const read = readConfigJson(state.text);
    if (!read.ok) {
        return { ok: false, error: `The text isn't valid JSON yet, so it can't be shown as fields. ${read.error}.` };
    }
    const tree = state.text === document.text && state.loaded !== undefined ? state.tree : read.value;
    return { ok: true, state: { ...state, view: "fields", tree } };
}

/** What "Save" sends: the written tree in the Fields view, else the text. */
export function textToSave(state: EditorState): string {
    return state.view === "fields" && state.tree !== undefined ? writeConfigJson(state.tree) : state.text;
}
