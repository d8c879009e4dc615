import { describe, expect, it, vi } from "vitest";
import type { ModlistSummary } from "../bindings";
import { fire, render } from "../test/render";
import { cardBadges, cardFacts, cardRows } from "./cardContent";
import { followerText, ModlistCard } from "./ModlistCard";
import { storedList } from "./testLists";

const mod = (modId: string) => ({ modId, version: "1.0.0", isActive: true });
const member = (name: string) => ({ reference: `${name}.json`, id: `Modlists/${name}.json`, name, missing: false });

describe("card rows and facts", () => {
    it.each<[string, ModlistSummary, string[], string[]]>([
        ["one mod and one config", storedList({ name: "a", mods: [mod("x")], configCount: 1 }), ["Modlist", "1 mod", "Any game version"], ["1 config"]],
        [
            "uploader, game version, downloads",
            storedList({ name: "a", uploader: "Tyron", gameVersion: "1.21.0", mods: [mod("x"), mod("y")], configCount: 2, downloadsNeeded: 2 }),
            ["By Tyron", "2 mods", "VS 1.21.0"],
            ["2 configs", "2 to download"],
        ],
        ["active lists need no downloads", storedList({ name: "a", active: true, downloadsNeeded: 3 }), ["Modlist", "0 mods", "Any game version"], []],
        ["unreadable", storedList({ name: "a", error: "bad" }), ["Modlist", "Can't be read", "Any game version"], []],
        [
            "group with a conflict",
            storedList({
                name: "g",
                kind: "group",
                uploader: "x",
                group: { members: [member("a")], conflicts: [{ modId: "c", choices: [], selected: "a", resolvedByUser: false }] },
            }),
            ["Group of 1 list", "0 mods", "Any game version"],
            ["1 to check"],
        ],
        [
            "followed backup",
            storedList({
                name: "f",
                kind: "backup",
                subscription: { registryId: "r", syncedRevision: 3, remoteRevision: 4, updateAvailable: true, sourceGone: false },
            }),
            ["Backup", "0 mods", "Any game version"],
            ["Revision 3"],
        ],
    ])("%s", (_case, list, rows, facts) => {
        expect(cardRows(list)).toEqual(rows);
        expect(cardFacts(list, null)).toEqual(facts);
    });

    it("prefers the slot's revision and names badges", () => {
        const list = storedList({ name: "p", active: true, published: { registryId: "r", revision: 2, changed: true } });
        expect(cardFacts(list, null)).toEqual(["Revision 2"]);
        expect(cardFacts(list, { revision: 5, followers: 1 })).toEqual(["Revision 5"]);
        expect(cardBadges(list)).toEqual([{ label: "Active" }, { label: "Changes to publish", tooltip: "Not published yet" }]);
        expect(followerText(1)).toBe("1 player follows this modlist");
        expect(followerText(2)).toBe("2 players follow this modlist");
    });
});

describe("ModlistCard", () => {
    it("draws texts as text, selects on click and loads on double click and on Enter but not on a repeat", () => {
        const onSelect = vi.fn();
        const onLoad = vi.fn();
        const root = render(
            <ModlistCard
                title={'<img src=x onerror="alert(1)">'}
                icon="md-castle"
                color="teal"
                defaultIcon="lists"
                rows={["By <b>me</b>"]}
                facts={["1 config"]}
                date="just now"
                badges={[]}
                followers={null}
                following={false}
                published={false}
                stacked={false}
                selected={false}
                onSelect={onSelect}
                onLoad={onLoad}
            />,
        );
        const card = root.querySelector<HTMLElement>(".modlist-card")!;
        expect(root.querySelector("img, b")).toBeNull();
        expect(card.textContent).toContain("1 config · just now");
        fire(card, new MouseEvent("click", { bubbles: true, ctrlKey: true }));
        expect(onSelect.mock.calls[0]![0].ctrlKey).toBe(true);
        fire(card, new MouseEvent("dblclick", { bubbles: true }));
        fire(card, new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
        fire(card, new KeyboardEvent("keydown", { key: "Enter", bubbles: true, repeat: true }));
        expect(onLoad).toHaveBeenCalledTimes(2);
    });
});
