// The builder toggle in the browser's heading: pressed while the pane is open, with the number of
// entries as a badge.

import { Icon } from "../controls/Icon";
import { useBuilder, windowBuilder } from "./windowBuilder";

export function BuilderToggle() {
    const { draft } = useBuilder();
    const count = draft.entries.length;
    return (
        <button
            type="button"
            className="button builder-toggle"
            aria-pressed={draft.open}
            title={draft.open ? "Hide modlist builder" : "Modlist builder"}
            onClick={() => windowBuilder().setOpen(!draft.open)}
        >
            <Icon name="lists" /> Modlist builder
            {count > 0 ? <span className="badge builder-toggle__count">{count}</span> : null}
        </button>
    );
}
