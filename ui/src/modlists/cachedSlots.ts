// The cloud slots as far as the cache already holds them, for pages that show a published list's
// revision and followers without asking the cloud themselves.

import type { QueryClient } from "@tanstack/react-query";
import type { CloudSlots } from "../bindings";
import { cacheKeys } from "../app/queryCache";
import type { SlotFacts } from "./cardContent";

export function cachedSlotFacts(client: QueryClient): (registryId: string) => SlotFacts | null {
    const slots = client.getQueryData<CloudSlots>(cacheKeys.cloudSlots())?.slots ?? [];
    return (registryId) => {
        const slot = slots.find((candidate) => candidate?.info.registryId === registryId);
        return slot ? { revision: slot.info.revision, followers: slot.subscribers } : null;
    };
}
