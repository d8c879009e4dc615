// The details pane for several selected lists: the count, "New group from these…", "Delete…"
// and the names.

import type { ModlistSummary } from "../bindings";
import type { ModlistActions } from "./pageActions";

export function SeveralSelected({ lists, actions }: { lists: readonly ModlistSummary[]; actions: ModlistActions }) {
    return (
        <div className="modlist-details">
            <h2>{`${lists.length} selected`}</h2>
            <div className="modlist-details__buttons">
                <button
                    type="button"
                    className="button"
                    disabled={lists.every((list) => list.kind === "group")}
                    onClick={() => actions.newGroup(lists)}
                >
                    New group from these…
                </button>
                <button type="button" className="button button--danger" disabled={actions.busy} onClick={() => actions.remove(lists)}>
                    Delete…
                </button>
            </div>
            <ul>
                {lists.map((list) => (
                    <li key={list.id}>{list.name}</li>
                ))}
            </ul>
        </div>
    );
}
