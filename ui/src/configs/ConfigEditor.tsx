// The editor of one config file: its toolbar (path, view switch, search, changes, "Undo last
// save", "Discard changes", "Save") and the Fields or the Text view. After a save it reloads from
// the saved document and keeps its view. Keys typed here never reach the pages' Delete shortcut.

import { useEffect, useRef, useState } from "react";
import type { ConfigFile } from "../bindings";
import { CONFIG_EDITOR_ATTRIBUTE } from "../lib/keyboard";
import { toast } from "../lib/toast";
import { asSentence } from "../lib/words";
import { askQuestion } from "../shell/nativeDialogs";
import { useSaveModConfig } from "./configQueries";
import { withItemAdded, withoutValueAt, withValueAt } from "./configEdits";
import { changeCount, changesText, editorStateFor, switchView, textToSave, type EditorState, type EditorView } from "./editorState";
import type { ConfigValue } from "./configValue";
import { FieldsView, type FieldsEdits } from "./FieldsView";
import "../controls/fields.css";

export interface ConfigEditorProps {
    relativePath: string;
    file: ConfigFile;
}

export function ConfigEditor({ relativePath, file }: ConfigEditorProps) {
    const document = file.document;
    const [state, setState] = useState<EditorState>(() => editorStateFor(document));
    const [search, setSearch] = useState("");
    const view = useRef<EditorView>(state.view);
    view.current = state.view;
    const save = useSaveModConfig(relativePath);

    // A document with other content (after a save, or changed on disk) resets the editor; the
    // view stays. Reading the same content again (the page shown again) keeps the edits.
    const shownDocument = useRef(document);
    useEffect(() => {
        const shown = shownDocument.current;
        if (shown.text !== document.text || shown.tree !== document.tree || shown.parseError !== document.parseError) {
            shownDocument.current = document;
            setState(editorStateFor(document, view.current));
        }
    }, [document]);

    const changes = changeCount(state, document);
    const canSave = changes > 0 && !save.isPending;
    const offersFields = document.format === "json" && state.loaded !== undefined;
    const update = (change: (tree: ConfigValue) => ConfigValue) =>
        setState((current) => (current.tree === undefined ? current : { ...current, tree: change(current.tree) }));
    const edits: FieldsEdits = {
        search,
        loaded: state.loaded,
        change: (path, value) => update((tree) => withValueAt(tree, path, value)),
        remove: (path) => update((tree) => withoutValueAt(tree, path)),
        addItem: (path) => update((tree) => withItemAdded(tree, path)),
    };
    const choose = (to: EditorView) => {
        const result = switchView(state, document, to);
        if (result.ok) setState(result.state);
        else toast.error(result.error);
    };
    const undoLastSave = async () => {
        if (file.previous === null) return;
        const yes = await askQuestion("Put back the version from before your last save?", { title: "Undo last save" });
        if (yes) save.mutate(file.previous);
    };

    return (
        <div className="config-editor" {...{ [CONFIG_EDITOR_ATTRIBUTE]: "" }}>
            <div className="config-editor__toolbar">
                <span className="config-editor__path">{relativePath}</span>
                {offersFields ? (
                    <div className="config-editor__views" role="group" aria-label="View">
                        <button type="button" aria-pressed={state.view === "fields"} onClick={() => choose("fields")}>
                            Fields
                        </button>
                        <button type="button" aria-pressed={state.view === "text"} onClick={() => choose("text")}>
                            Text
                        </button>
                    </div>
                ) : null}
                {state.view === "fields" ? (
                    <input
                        type="search"
                        className="text-field config-editor__search"
                        placeholder="Find a setting"
                        aria-label="Find a setting"
                        value={search}
                        onChange={(event) => setSearch(event.target.value)}
                    />
                ) : null}
                <span className="config-editor__changes">{changesText(state, document)}</span>
                {file.previous !== null ? (
                    <button type="button" className="button" disabled={save.isPending} onClick={() => void undoLastSave()}>
                        Undo last save
                    </button>
                ) : null}
                <button type="button" className="button" disabled={!canSave} onClick={() => setState(editorStateFor(document, state.view))}>
                    Discard changes
                </button>
                <button type="button" className="button button--primary" disabled={!canSave} onClick={() => save.mutate(textToSave(state))}>
                    Save
                </button>
            </div>
            {document.parseError ? <p className="config-editor__notice">{asSentence(document.parseError)} Edit it as text.</p> : null}
            {state.view === "fields" && state.tree !== undefined ? (
                <FieldsView tree={state.tree} edits={edits} />
            ) : (
                <textarea
                    className="text-field config-editor__text"
                    aria-label="File contents"
                    spellCheck={false}
                    value={state.text}
                    onChange={(event) => {
                        const text = event.target.value;
                        setState((current) => ({ ...current, text }));
                    }}
                />
            )}
        </div>
    );
}
