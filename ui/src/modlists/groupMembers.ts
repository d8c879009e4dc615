// The group dialog's checklist: the edited group's member references that are not stored lists
// come first (so a missing member stays ticked under its reference until the player unticks it),
// then every stored list that is not a group. Ticking appends, unticking removes, so the members
// go in the order they were ticked.

import type { ModlistSummary } from "../bindings";
import { countedWord } from "../lib/words";
import { KIND_LABELS } from "./cardContent";

export interface GroupChoice {
    /** The list's id, or the member's reference when it is not a stored list. */
    value: string;
    name: string;
    detail: string;
}

export function groupChoices(lists: readonly ModlistSummary[], group: ModlistSummary | null): GroupChoice[] {
    const stored = new Set(lists.map((list) => list.id));
    const loose = (group?.group?.members ?? [])
        .filter((member) => !member.id || !stored.has(member.id))
        .map((member) => ({
            value: member.reference,
            name: member.name,
            detail: member.missing ? "missing file" : member.reference,
        }));
    const others = lists
        .filter((list) => list.kind !== "group")
        .map((list) => ({
            value: list.id,
            name: list.name,
            detail: `${KIND_LABELS[list.kind]} · ${countedWord(list.mods.length, "mod")}`,
        }));
    return [...loose, ...others];
}

export function initialMembers(
    lists: readonly ModlistSummary[],
    group: ModlistSummary | null,
    preselected: readonly string[],
): string[] {
    if (!group) return [...preselected];
    const stored = new Set(lists.map((list) => list.id));
    return (group.group?.members ?? []).map((member) =>
        member.id && stored.has(member.id) ? member.id : member.reference,
    );
}

export function toggledMember(members: readonly string[], value: string): string[] {
    return members.includes(value) ? members.filter((member) => member !== value) : [...members, value];
}
