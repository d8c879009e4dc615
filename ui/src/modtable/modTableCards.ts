// The cards of the mods table's rows: one `modlist_mod_cards` lookup (with refresh) for all the
// rows' mod ids, kept under the `modlistModCards` key, and the cards by lower-cased mod id.
// Page thread only.

import { queryOptions, useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { cacheConditions, cacheKeys, cacheSettings } from "../app/queryCache";
import { commandBindings, unwrapResult, type ModlistModCard } from "../bindings";
import type { CardsById, ModTableRow } from "./modTableRow";

/** The ids of a cards lookup: lower-cased, each once, sorted, so one set of mods is one key. */
export function cardLookupIds(modIds: readonly string[]): string[] {
    return [...new Set(modIds.map((id) => id.toLowerCase()))].sort();
}

/**
 * The key holds only texts in lists, whose hash is their JSON text: written at once, instead of
 * through the general hash, which visits each of a long list's ids on every render.
 */
const hashTextKey = (key: readonly unknown[]) => JSON.stringify(key);

export const modlistModCardsQuery = (modIds: readonly string[]) => {
    const ids = cardLookupIds(modIds);
    return queryOptions({
        queryKey: cacheKeys.modlistModCards(ids),
        queryKeyHashFn: hashTextKey,
        queryFn: () => unwrapResult(commandBindings.modlistModCards(ids, true)),
        enabled: cacheConditions.modlistModCards(ids),
        ...cacheSettings.modlistModCards,
    });
};

export function cardsById(cards: readonly ModlistModCard[] | undefined): CardsById {
    return new Map((cards ?? []).map((card) => [card.modId.toLowerCase(), card]));
}

export interface ModTableCards {
    cards: CardsById;
    /** The lookup is running and has no answer yet. */
    loading: boolean;
}

export function useModTableCards(rows: readonly ModTableRow[]): ModTableCards {
    const options = useMemo(() => modlistModCardsQuery(rows.map((row) => row.modId)), [rows]);
    const query = useQuery(options);
    const cards = useMemo(() => cardsById(query.data), [query.data]);
    return { cards, loading: query.isLoading };
}
