// Which saved lists the builder can edit, in which order, the detach when the edited list is no
// longer among them (only once the lists have settled), and when saving is possible.

import { describe, expect, it, vi } from "vitest";
import type { ModlistSummary } from "../bindings";
import { render, rerender } from "../test/render";
import { saveBlock } from "./BuilderFooter";
import { emptyDraft, entryFromCard } from "./builderDraft";
import { editableModlists } from "./builderQueries";
import { useDetachWhenGone } from "./useDetachWhenGone";

const summary = (id: string, name: string, extra: Partial<ModlistSummary> = {}) =>
    ({ id, name, kind: "modlist", subscription: null, error: null, ...extra }) as ModlistSummary;

describe("the lists to edit", () => {
    it("are plain, readable, own modlists sorted by name ignoring case and accents", () => {
        const lists = [
            summary("1", "zeta"),
            summary("2", "Éclair"),
            summary("3", "backup", { kind: "backup" }),
            summary("4", "followed", { subscription: { registryId: "r", syncedRevision: 1, remoteRevision: 1, updateAvailable: false, sourceGone: false } }),
            summary("5", "broken", { error: "unreadable" }),
            summary("6", "alpha"),
            summary("7", "Group", { kind: "group" }),
        ];
        expect(editableModlists(lists).map((list) => list.name)).toEqual(["alpha", "Éclair", "zeta"]);
    });
});

function Probe(props: { sourceId: string | null; lists: ModlistSummary[] | undefined; settled: boolean; detach: () => void }) {
    useDetachWhenGone(props.sourceId, props.lists, props.settled, props.detach);
    return null;
}

describe("detaching", () => {
    it("happens once the settled lists lack the edited one, never while they load or refetch", () => {
        const detach = vi.fn();
        const container = render(<Probe sourceId="a" lists={undefined} settled={false} detach={detach} />);
        rerender(container, <Probe sourceId="a" lists={[summary("b", "B")]} settled={false} detach={detach} />);
        rerender(container, <Probe sourceId="a" lists={[summary("a", "A")]} settled detach={detach} />);
        rerender(container, <Probe sourceId={null} lists={[]} settled detach={detach} />);
        expect(detach).not.toHaveBeenCalled();
        rerender(container, <Probe sourceId="a" lists={[summary("b", "B")]} settled detach={detach} />);
        expect(detach).toHaveBeenCalledTimes(1);
    });
});

describe("the save button", () => {
    const draft = (sourceId: string | null, name: string, entries: number) => ({
        ...emptyDraft(),
        sourceId,
        name,
        entries: Array.from({ length: entries }, (_, index) => entryFromCard({ modId: `m${index}`, name: "M", author: null, side: null, downloads: 0 }, null)),
    });
    const cases: Array<[string, ReturnType<typeof draft>, boolean, ReturnType<typeof saveBlock>]> = [
        ["no mods", draft(null, "List", 0), true, { blocked: true, reason: "Add some mods first" }],
        ["a new list without a name", draft(null, "  ", 2), true, { blocked: true, reason: "Name the modlist" }],
        ["a new named list", draft(null, "List", 2), true, { blocked: false }],
        ["a saved list without changes", draft("s", "", 2), false, { blocked: true }],
        ["a saved list with changes", draft("s", "", 2), true, { blocked: false }],
    ];
    it.each(cases)("%s", (_name, state, unsaved, expected) => {
        expect(saveBlock(state, unsaved)).toEqual(expected);
    });
});
