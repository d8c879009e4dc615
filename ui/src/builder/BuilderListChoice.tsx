// "Modlist to edit": a new list or one of the saved lists the builder can edit. Choosing one asks
// first (through `onChoose`'s caller) when the draft has unsaved changes.

import type { ModlistSummary } from "../bindings";

export interface BuilderListChoiceProps {
    sourceId: string | null;
    lists: readonly ModlistSummary[];
    onChoose: (list: ModlistSummary | null) => void;
}

const NEW_LIST_VALUE = "";

export function BuilderListChoice({ sourceId, lists, onChoose }: BuilderListChoiceProps) {
    return (
        <label className="builder-pane__choice">
            <span>Modlist to edit</span>
            <select
                value={sourceId ?? NEW_LIST_VALUE}
                onChange={(event) => {
                    const id = event.target.value;
                    if (id === (sourceId ?? NEW_LIST_VALUE)) return;
                    onChoose(lists.find((list) => list.id === id) ?? null);
                }}
            >
                <option value={NEW_LIST_VALUE}>New modlist</option>
                {lists.map((list) => (
                    <option key={list.id} value={list.id}>
                        {list.name}
                    </option>
                ))}
            </select>
        </label>
    );
}
