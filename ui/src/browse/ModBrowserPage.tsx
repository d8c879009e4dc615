// The Mod DB browser page: the toolbar, the suggestion line, an error line and the card list with
// "Show more", and the mod window of the chosen card. The query, the search text, the game
// version and the list's scroll position live in page memory, so they survive a reload of the
// window; the open mod window does not. While a new reply loads the previous cards stay shown.

import { useQuery } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent, type PointerEvent } from "react";
import { createPortal } from "react-dom";
import type { BrowseEntry, BrowseQuery } from "../bindings";
import type { ModBrowserPageProps } from "../app/pageProps";
import { environmentQuery } from "../app/shellQueries";
import { entryFromCard, type BuilderEntry } from "../builder/builderDraft";
import { BuilderToggle } from "../builder/BuilderToggle";
import { useSteadyHandler } from "./useSteadyHandler";
import { ModlistBuilderPane, overBuilderPane } from "../builder/ModlistBuilderPane";
import { useBuilder, windowBuilder } from "../builder/windowBuilder";
import { useActionMenu } from "../controls/ActionMenu";
import { SplitWorkspace } from "../controls/SplitWorkspace";
import { usePointerDrag } from "../controls/usePointerDrag";
import { copyToClipboard } from "../lib/clipboard";
import { errorMessage } from "../lib/errorMessage";
import { formatCount } from "../lib/formatNumbers";
import { usePageMemory } from "../lib/usePageMemory";
import { useScrollMemory } from "../lib/useScrollMemory";
import { browseFacetsQuery, browseQuery, openLink, useCatalogueRefresh, useFavouriteToggle } from "./browseQueries";
import {
    DEFAULT_QUERY,
    isStoredQuery,
    sentQuery,
    storedQuery,
    suggestionSeeds,
    TEXT_DEBOUNCE_MS,
    withChoice,
    withMore,
    canShowMore,
} from "./browseQuery";
import { emptyListMessage, headingText, modPageUrl, suggestionLine } from "./browseTexts";
import { BrowseToolbar } from "./BrowseToolbar";
import { cardPicture } from "./cardExtras";
import { CardPicture } from "./CardPicture";
import { ModCard } from "./ModCard";
import { ModWindow } from "../app/lazyDialogs";
import { useCardExtras } from "./useCardExtras";
import "./browse.css";

const isText = (value: unknown): value is string => typeof value === "string";
const NO_ITEMS: readonly BrowseEntry[] = [];
const OFFLINE_WITHOUT_LIST = "Offline mode is on. The mod list isn't downloaded yet.";

/** The search text as it takes effect: 200 ms after the last change. */
function useDebounced(text: string, onSettled: (text: string) => void): string {
    const [settled, setSettled] = useState(text);
    const latest = useRef(onSettled);
    latest.current = onSettled;
    useEffect(() => {
        if (text === settled) return;
        const timer = setTimeout(() => {
            setSettled(text);
            latest.current(text);
        }, TEXT_DEBOUNCE_MS);
        return () => clearTimeout(timer);
    }, [text, settled]);
    return settled;
}

/** A card of the list, to give focus back to when its mod window closes. */
function cardElement(list: HTMLElement | null, modId: string): HTMLElement | null {
    for (const card of list?.querySelectorAll<HTMLElement>(".mod-card") ?? []) {
        if (card.dataset.modId === modId) return card;
    }
    return null;
}

/** The heading slot of the frame, found again whenever the page is shown. */
function useHeadingSlot(): HTMLElement | null {
    const [slot, setSlot] = useState<HTMLElement | null>(null);
    useEffect(() => {
        const found = document.getElementById("browse-heading-info");
        if (found !== slot) setSlot(found);
    });
    return slot;
}

export function ModBrowserPage({ enabled }: ModBrowserPageProps) {
    const environment = useQuery(environmentQuery());
    const offlineMode = environment.data?.settings.offlineMode ?? false;
    const [stored, setStored] = usePageMemory<BrowseQuery>("browse-query", DEFAULT_QUERY, isStoredQuery);
    const query = useMemo(() => storedQuery(stored), [stored]);
    const [text, setText] = usePageMemory("browse-text", "", isText);
    const [gameVersion, setGameVersion] = usePageMemory("browse-game-version", "", isText);
    const debounced = useDebounced(text, () => setStored(withChoice(query, {})));
    const builder = useBuilder();
    const builderOpen = builder.draft.open;
    const builderIds = useMemo(() => builder.draft.entries.map((entry) => entry.modId), [builder.draft.entries]);
    const inList = useMemo(() => new Set(builderIds.map((id) => id.toLowerCase())), [builderIds]);
    const seeds = useMemo(() => suggestionSeeds(query.sort, builderOpen, builderIds), [query.sort, builderOpen, builderIds]);
    const sent = useMemo(() => sentQuery(query, debounced, seeds), [query, debounced, seeds]);
    const browse = useQuery(browseQuery(sent, gameVersion || null, enabled));
    const facets = useQuery(browseFacetsQuery(enabled));
    const refresh = useCatalogueRefresh();
    const favourite = useFavouriteToggle();
    const menu = useActionMenu();

    const items = browse.data?.items ?? NO_ITEMS;
    const modIds = useMemo(() => items.map((item) => item.modId), [items]);
    const extras = useCardExtras(modIds, !offlineMode);

    const [openId, setOpenId] = useState<string | null>(null);
    const lastOpen = useRef<BrowseEntry | null>(null);
    const openEntry = openId ? (items.find((item) => item.modId === openId) ?? lastOpen.current) : null;
    lastOpen.current = openEntry;

    const list = useRef<HTMLDivElement | null>(null);
    useScrollMemory("browse-scroll", list, browse.data !== undefined);
    const headingSlot = useHeadingSlot();

    const choose = (change: Partial<BrowseQuery>) => setStored(withChoice(query, change));
    const toggleFavourite = useCallback(
        (entry: BrowseEntry) => favourite.mutate({ modId: entry.modId, on: !entry.favourite }),
        [favourite],
    );
    const [overPane, setOverPane] = useState(false);
    const drag = usePointerDrag<BuilderEntry>({
        onMove: (point) => setOverPane(overBuilderPane(point)),
        onDrop: (point, entry) => {
            if (overBuilderPane(point)) windowBuilder().add([entry]);
        },
        onEnd: () => setOverPane(false),
    });
    // The cards' handlers keep one identity, so the memoised cards are not drawn again each time
    // the extras, the builder or a drag change the page.
    const pressCard = useSteadyHandler(
        (entry: BrowseEntry, picture: string | null, event: PointerEvent<HTMLButtonElement>) => {
            drag.begin(
                event,
                entryFromCard(entry, picture),
                <span className="browse-drag-ghost">
                    <CardPicture src={picture} name={entry.name} />
                    {entry.name}
                </span>,
            );
        },
    );
    const openCard = useSteadyHandler((entry: BrowseEntry) => {
        if (!drag.endedDrag()) setOpenId(entry.modId);
    });
    const openMenu = useSteadyHandler(
        (entry: BrowseEntry, event: MouseEvent<HTMLButtonElement>) => {
            event.preventDefault();
            const page = modPageUrl(entry);
            menu.open(event, `Actions for ${entry.name}`, [
                [
                    {
                        label: entry.installed ? "View details" : "View versions and install options",
                        run: () => setOpenId(entry.modId),
                    },
                    {
                        label: entry.favourite ? "Remove from favourites" : "Add to favourites",
                        run: () => toggleFavourite(entry),
                        disabled: favourite.isPending,
                    },
                ],
                [
                    inList.has(entry.modId.toLowerCase())
                        ? { label: "Remove from the modlist builder", run: () => windowBuilder().remove([entry.modId]) }
                        : {
                              label: "Add to the modlist builder",
                              run: () => {
                                  windowBuilder().setOpen(true);
                                  windowBuilder().add([entryFromCard(entry, cardPicture(entry, extras.thumbnails))]);
                              },
                          },
                ],
                [
                    page ? { label: "Open Mod DB page", run: () => openLink(page) } : null,
                    { label: "Copy mod ID", run: () => copyToClipboard(entry.modId) },
                ],
            ]);
        },
    );

    const reply = browse.data;
    const left = reply ? reply.total - items.length : 0;
    const basisLine = query.sort === "suggested" ? suggestionLine(reply?.suggestBasis) : null;
    const failure = browse.isError
        ? offlineMode && !reply
            ? OFFLINE_WITHOUT_LIST
            : errorMessage(browse.error)
        : null;

    const main = (
        <div className="browse-main">
                <BrowseToolbar
                    text={text}
                    onText={setText}
                    query={query}
                    onChoice={choose}
                    gameVersion={gameVersion}
                    onGameVersion={(version) => {
                        setGameVersion(version);
                        setStored(withChoice(query, {}));
                    }}
                    facets={facets.data}
                    offlineMode={offlineMode}
                    refreshing={refresh.isPending}
                    onRefresh={() => refresh.mutate()}
                />
                {basisLine ? (
                    <p className="browse-suggestion">
                        {basisLine}
                        {reply?.suggestBasis?.error ? (
                            <span title={reply.suggestBasis.error}> (Couldn't refresh.)</span>
                        ) : null}
                    </p>
                ) : null}
                {failure ? <p className="browse-error">{failure}</p> : null}
                <div className="browse-list" ref={list}>
                    {browse.isPending && !reply && !failure ? <p className="browse-state">Loading mods…</p> : null}
                    {reply && items.length === 0 ? (
                        <p className="browse-state">{emptyListMessage(query.sort, reply.suggestBasis)}</p>
                    ) : null}
                    <div className="browse-cards">
                        {items.map((entry) => (
                            <ModCard
                                key={entry.modId}
                                entry={entry}
                                picture={cardPicture(entry, extras.thumbnails)}
                                reports={extras.reports.get(entry.modId.toLowerCase())}
                                inList={inList.has(entry.modId.toLowerCase())}
                                selected={entry.modId === openId}
                                draggable={builderOpen}
                                onOpen={openCard}
                                onMenu={openMenu}
                                onPress={builderOpen ? pressCard : undefined}
                            />
                        ))}
                    </div>
                    {reply && canShowMore(query, items.length, reply.total) ? (
                        <button type="button" className="button browse-more" onClick={() => setStored(withMore(query))}>
                            {`Show more (${formatCount(left)} left)`}
                        </button>
                    ) : null}
                </div>
        </div>
    );

    return (
        <div className="browse-page">
            <SplitWorkspace
                name="browse-builder"
                wide
                className={builderOpen ? undefined : "browse-workspace--without-pane"}
                main={main}
                pane={builderOpen ? <ModlistBuilderPane dropTarget={overPane && drag.payload !== null} active={enabled} /> : null}
            />
            {drag.ghost}
            {openEntry ? (
                <ModWindow
                    entry={openEntry}
                    offlineMode={offlineMode}
                    picture={cardPicture(openEntry, extras.thumbnails)}
                    favouriteBusy={favourite.isPending}
                    onToggleFavourite={() => toggleFavourite(openEntry)}
                    onClose={() => setOpenId(null)}
                    returnFocus={() => cardElement(list.current, openEntry.modId)}
                />
            ) : null}
            {headingSlot
                ? createPortal(
                      <>
                          {reply ? <span>{headingText(reply)}</span> : null}
                          <BuilderToggle />
                      </>,
                      headingSlot,
                  )
                : null}
        </div>
    );
}
