// The extras of the shown cards, batch by batch: each batch's thumbnails, and once that lookup
// has answered (either way) the batch's card reports. Nothing is looked up in offline mode; a
// failed batch is not tried again (the cache settings say so).

import { useQueries, type UseQueryResult } from "@tanstack/react-query";
import { useMemo } from "react";
import type { CardReports } from "../bindings";
import { cardReportsQuery, thumbnailsQuery } from "./browseQueries";
import { extrasBatches, mergedAnswers } from "./cardExtras";

export interface CardExtras {
    thumbnails: ReadonlyMap<string, string | null>;
    reports: ReadonlyMap<string, CardReports | null>;
}

function combined<T>(results: UseQueryResult<Record<string, T>>[]) {
    return {
        settled: results.map((result) => result.isSuccess || result.isError),
        answers: mergedAnswers(results.map((result) => result.data)),
    };
}

export function useCardExtras(modIds: readonly string[], online: boolean): CardExtras {
    const batches = useMemo(() => extrasBatches(modIds), [modIds]);
    const thumbnails = useQueries({
        queries: batches.map((batch) => thumbnailsQuery(batch, online)),
        combine: combined<string | null>,
    });
    const reports = useQueries({
        queries: batches.map((batch, index) => cardReportsQuery(batch, online && thumbnails.settled[index] === true)),
        combine: combined<CardReports | null>,
    });
    return { thumbnails: thumbnails.answers, reports: reports.answers };
}
