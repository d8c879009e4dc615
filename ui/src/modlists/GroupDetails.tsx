// The group sections of a group's details: "Modlists in this group", each member a link that
// shows the list when it is stored, and "Listed differently" with a choice per conflict whose
// change records which member's entry the group uses.

import type { ModlistSummary } from "../bindings";
import type { ModlistActions } from "./pageActions";
import "../controls/fields.css";

export function choiceLabel(choice: { modlistName: string; version: string | null; hasConfig: boolean }): string {
    return `${choice.modlistName}: ${choice.version ?? "any version"}${choice.hasConfig ? " + config" : ""}`;
}

export function GroupDetails({ group, actions }: { group: ModlistSummary; actions: ModlistActions }) {
    const view = group.group;
    if (!view) return null;
    return (
        <>
            <section className="modlist-details__section" aria-label="Modlists in this group">
                <h3>Modlists in this group</h3>
                <ul>
                    {view.members.map((member) => (
                        <li key={member.reference}>
                            {member.id && !member.missing ? (
                                <button type="button" className="link-button" onClick={() => actions.show(member.id!)}>
                                    {member.name}
                                </button>
                            ) : (
                                member.name
                            )}
                            {member.missing ? " (missing)" : ""}
                        </li>
                    ))}
                </ul>
            </section>
            {view.conflicts.length > 0 && (
                <section className="modlist-details__section" aria-label="Listed differently">
                    <h3>Listed differently</h3>
                    {view.conflicts.map((conflict) => (
                        <label key={conflict.modId} className="modlist-details__conflict">
                            <span>{conflict.modId}</span>
                            <select
                                className="text-field"
                                value={conflict.selected}
                                disabled={actions.busy}
                                onChange={(event) => actions.resolveConflict(group, conflict.modId, event.target.value)}
                            >
                                {conflict.choices.map((choice) => (
                                    <option key={choice.reference} value={choice.reference}>
                                        {choiceLabel(choice)}
                                    </option>
                                ))}
                            </select>
                        </label>
                    ))}
                </section>
            )}
        </>
    );
}
