// What "Play" does for a world: switch the mods to its linked list first (through the load
// dialog, at once with Quick switch), or launch the world straight away.

import type { ModlistSummary, WorldSummary } from "../bindings";
import type { LinkedList } from "./worldTexts";

export type PlayDecision =
    | { kind: "launch" }
    | {
          kind: "switchFirst";
          list: ModlistSummary;
          /** Quick switch is offered for this list. */
          quickSwitch: boolean;
          /** Quick switch is on, so the dialog applies the list at once. */
          startAtOnce: boolean;
      };

export function playDecision(linked: LinkedList, quickSwitchOn: boolean): PlayDecision {
    if (linked.kind !== "list" || linked.list.active) return { kind: "launch" };
    const quickSwitch = linked.list.kind === "modlist" || linked.list.kind === "group";
    return { kind: "switchFirst", list: linked.list, quickSwitch, startAtOnce: quickSwitch && quickSwitchOn };
}

export function playLabel(linked: LinkedList, launching: boolean): string {
    if (launching) return "Backing up and starting…";
    return linked.kind === "list" && !linked.list.active ? "Switch mods and play" : "Play";
}

export function followUpLabel(world: WorldSummary): string {
    return `Play "${world.name}"`;
}
