import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { CloudSlots, ModlistSummary } from "../bindings";
import { createAppQueryClient } from "../app/queryClient";
import { toast } from "../lib/toast";
import type { PublishingController } from "../modlists/publishing";
import { storedList as testList } from "../modlists/testLists";
import { testEnvironment } from "../test/environment";
import { installFakeShell, type CommandAnswer, type FakeShell } from "../test/fakeShell";
import { flushUntil, render } from "../test/render";
import { usePublishingController } from "./usePublishingController";
import { cloudStatus } from "./testCloudStatus";

let client: QueryClient;
afterEach(() => {
    act(() => {
        for (const entry of toast.getSnapshot()) toast.dismiss(entry.id);
    });
    client?.clear();
});

const status = cloudStatus();
const slots = (filled: number, followers = 0): CloudSlots => ({
    playerName: "P",
    slots: [0, 1, 2, 3, 4].map((index) =>
        index < filled
            ? { info: { slot: `slot${index + 1}`, registryId: `r${index}`, name: `L${index}`, version: null, revision: 4, updatedMs: null, modCount: 1 }, subscribers: followers, localId: null }
            : null,
    ),
    newSubscribers: [],
    localChanges: false,
});

function mount(answers: Record<string, CommandAnswer>): { shell: FakeShell; controller: () => PublishingController } {
    const shell = installFakeShell({ get_environment: () => testEnvironment(), cloud_status: () => status, ...answers });
    client = createAppQueryClient();
    let current: PublishingController | null = null;
    function Probe() {
        current = usePublishingController(false);
        return null;
    }
    render(
        <QueryClientProvider client={client}>
            <Probe />
        </QueryClientProvider>,
    );
    return { shell, controller: () => current! };
}

const toastWith = (message: string) => toast.getSnapshot().find((entry) => entry.message === message);

describe("the publishing controller", () => {
    it("refuses a sixth list before any call, and still republishes a published one", async () => {
        const published: ModlistSummary = testList({ id: "Modlists/a.json", name: "A", published: { registryId: "r0", revision: 4, changed: true } });
        const { shell, controller } = mount({
            my_cloud_slots: () => slots(5),
            publish_saved_modlist: () => ({ ...published, published: { registryId: "r0", revision: 5, changed: false } }),
        });
        await flushUntil(() => controller().usedSlots === 5);
        expect(controller().blockedReason).toBeNull();
        await act(async () => controller().publish(testList({ id: "Modlists/new.json", name: "New" })));
        expect(toastWith("You can publish up to 5 modlists. Unpublish one first.")?.title).toBe("Can't publish right now");
        expect(shell.calls("publish_saved_modlist")).toHaveLength(0);
        await act(async () => controller().publish(published));
        await flushUntil(() => toastWith('Published "A" (revision 5).') !== undefined);
        expect(shell.calls("publish_saved_modlist")[0]!.args).toEqual({ id: "Modlists/a.json" });
    });

    it("asks before unpublishing, naming the one follower, and does nothing when declined", async () => {
        const list = testList({ id: "Modlists/a.json", name: "A", published: { registryId: "r0", revision: 4, changed: false } });
        const asked: unknown[][] = [];
        const { shell, controller } = mount({ my_cloud_slots: () => slots(1, 1), unpublish_modlist: () => ({ ...list, published: null }) });
        let answer = false;
        shell.dialogs.ask = async (...args: unknown[]) => {
            asked.push(args);
            return answer;
        };
        await flushUntil(() => controller().slotOf("r0") !== null);
        let result: boolean | undefined;
        await act(async () => {
            result = await controller().unpublish(list, "confirm");
        });
        expect(result).toBe(false);
        expect(asked[0]![0]).toBe('Unpublish "A"? Your saved copy stays. Your 1 follower keeps their copy but gets no more updates.');
        expect(asked[0]![1]).toMatchObject({ title: "Unpublish modlist", kind: "warning", okLabel: "Unpublish", cancelLabel: "Cancel" });
        expect(shell.calls("unpublish_modlist")).toHaveLength(0);
        answer = true;
        await act(async () => {
            result = await controller().unpublish(list, "confirm");
        });
        expect(result).toBe(true);
        expect(toastWith('"A" is no longer published.')).toBeDefined();
        await act(async () => {
            result = await controller().unpublish(list, "silent");
        });
        expect(asked).toHaveLength(2);
        expect(shell.calls("unpublish_modlist")).toHaveLength(2);
    });
});
