// The Modlists page: a toolbar and search over the card sections ("Saved modlists", "Backups",
// then the community's section) in the main area, and the details of the selection in the pane.
// The page keeps its search, selection and sections while hidden. It opens the Load modlist
// dialog for a card, for a file dropped on the window and from the card menus, and the icon
// picker and group dialog; the actions themselves are in usePageActions.

import { useQuery } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from "react";
import type { ModlistSummary } from "../bindings";
import type { ModlistsPageProps } from "../app/pageProps";
import { useActionMenu } from "../controls/ActionMenu";
import { DetailsCloseButton } from "../controls/DetailsCloseButton";
import { Icon } from "../controls/Icon";
import { SplitWorkspace } from "../controls/SplitWorkspace";
import { CommunitySection } from "../community/CommunitySection";
import { OnlineModlistDetails } from "../community/OnlineModlistDetails";
import { usePublishingController } from "../community/usePublishingController";
import { IconPicker } from "../app/lazyDialogs";
import { errorMessage } from "../lib/errorMessage";
import { useDeleteShortcut } from "../lib/useDeleteShortcut";
import { useLayoutValue } from "../lib/useLayoutValue";
import { KIND_ICONS, type SlotFacts } from "./cardContent";
import { oneListMenu, severalListsMenu } from "./cardMenu";
import { pageSections } from "./listOrder";
import { LoadModlistDialog } from "../app/lazyDialogs";
import { ModlistDetailsPane } from "./ModlistDetailsPane";
import { ModlistGroupDialog } from "./ModlistGroupDialog";
import { modlistsQuery } from "./modlistQueries";
import { ModlistSection } from "./ModlistSection";
import type { ModlistActions } from "./pageActions";
import { SeveralSelected } from "./SeveralSelected";
import type { SelectPress } from "./ModlistCard";
import { StoredListCard } from "./StoredListCard";
import { lastSegment, useModlistsPageActions } from "./usePageActions";
import { quickSwitchSettings, useQuickSwitchPreference } from "./useQuickSwitchSettings";
import "../controls/fields.css";
import "./modlists.css";

const NO_LISTS: readonly ModlistSummary[] = [];
const MODLIST_FILE = /\.(json|pdf)$/i;

type PageSelection = { local: ReadonlySet<string>; online: string | null };
const NOTHING: PageSelection = { local: new Set(), online: null };

export function ModlistsPage({ os, offlineMode, droppedPath, onDroppedPathTaken }: ModlistsPageProps) {
    const listsResult = useQuery(modlistsQuery());
    const lists = listsResult.data ?? NO_LISTS;
    const [search, setSearch] = useState("");
    const [selection, setSelection] = useState<PageSelection>(NOTHING);
    const [savedCollapsed, setSavedCollapsed] = useLayoutValue("modlists-saved-collapsed", false);
    const [backupsCollapsed, setBackupsCollapsed] = useLayoutValue("modlists-backups-collapsed", true);
    const [scrollTo, setScrollTo] = useState<string | null>(null);
    const { preference, on: quickSwitchOn } = useQuickSwitchPreference();
    const publishing = usePublishingController(offlineMode);
    const menu = useActionMenu();
    const main = useRef<HTMLDivElement | null>(null);

    const clearSelection = useCallback(() => setSelection(NOTHING), []);
    const show = useCallback(
        (id: string) => {
            if (id.startsWith("Backups/")) setBackupsCollapsed(false);
            setSearch("");
            setSelection({ local: new Set([id]), online: null });
            setScrollTo(id);
        },
        [setBackupsCollapsed],
    );
    const page = useModlistsPageActions({ os, quickSwitchOn, publishing, show, clearSelection });
    const { actions, setDialog } = page;

    // After the render that shows it, the card asked for comes into view and takes focus.
    useEffect(() => {
        if (!scrollTo) return;
        const card = [...(main.current?.querySelectorAll<HTMLElement>("[data-card]") ?? [])].find(
            (element) => element.dataset.card === scrollTo,
        );
        if (!card) return;
        setScrollTo(null);
        card.scrollIntoView({ block: "nearest" });
        card.focus({ preventScroll: true });
    });

    useEffect(() => {
        if (!droppedPath) return;
        onDroppedPathTaken();
        if (MODLIST_FILE.test(droppedPath)) setDialog({ kind: "file", path: droppedPath });
    }, [droppedPath, onDroppedPathTaken, setDialog]);

    const openOnline = useCallback(
        (registryId: string, title: string) => setDialog({ kind: "online", registryId, title }),
        [setDialog],
    );

    const sections = useMemo(() => pageSections(lists, search), [lists, search]);
    const selected = useMemo(() => lists.filter((list) => selection.local.has(list.id)), [lists, selection]);
    const searching = search.trim() !== "";

    useDeleteShortcut(true, () => {
        if (!actions.busy && selected.length > 0) actions.remove(selected);
    });

    const slotFacts = (list: ModlistSummary): SlotFacts | null => {
        const slot = list.published ? publishing.slotOf(list.published.registryId) : null;
        return slot ? { revision: slot.info.revision, followers: slot.subscribers } : null;
    };

    const onSelect = (list: ModlistSummary, event: SelectPress) =>
        setSelection((current) => {
            if (!(event.ctrlKey || event.metaKey)) return { local: new Set([list.id]), online: null };
            const local = new Set(current.local);
            if (local.has(list.id)) local.delete(list.id);
            else local.add(list.id);
            return { local, online: null };
        });

    const onMenu = (list: ModlistSummary, event: MouseEvent) => {
        const inSelection = selection.local.has(list.id);
        if (!inSelection) setSelection({ local: new Set([list.id]), online: null });
        const targets = inSelection && selected.length > 1 ? selected : [list];
        if (targets.length > 1) menu.open(event, "Selected modlist actions", severalListsMenu(targets, actions));
        else menu.open(event, `Actions for ${list.name}`, oneListMenu(list, actions));
    };

    const card = (list: ModlistSummary, now: number) => (
        <StoredListCard
            key={list.id}
            list={list}
            slot={slotFacts(list)}
            now={now}
            selected={selection.local.has(list.id)}
            onSelect={(event) => onSelect(list, event)}
            onLoad={() => {
                if (!list.error) actions.load(list, "switch");
            }}
            onContextMenu={(event) => onMenu(list, event)}
        />
    );

    const now = Date.now();
    const toolbar = (
        <div className="modlists-toolbar">
            <input
                type="search"
                className="text-field modlists-toolbar__search"
                placeholder="Search all modlists"
                aria-label="Search all modlists"
                value={search}
                onChange={(event) => setSearch(event.target.value)}
            />
            <span className="modlists-toolbar__spacer" />
            <button type="button" className="button" onClick={() => actions.newGroup([])}>
                <Icon name="layers" /> New group…
            </button>
            <button type="button" className="button" disabled={actions.importing} onClick={() => void page.importFile()}>
                <Icon name="import" /> Import file…
            </button>
            <button type="button" className="button" onClick={() => void page.openFolder()}>
                <Icon name="folder" /> Open folder
            </button>
        </div>
    );

    const mainArea = (
        <div className="modlists-main" ref={main}>
            {toolbar}
            <div className="modlists-scroll">
                {listsResult.isPending && <p className="page-state">Loading modlists…</p>}
                {listsResult.isError && <p className="page-state page-state--failed">{errorMessage(listsResult.error)}</p>}
                {listsResult.isSuccess && (
                    <>
                        <ModlistSection
                            title="Saved modlists"
                            count={sections.saved.length}
                            emptyText={searching ? "No matches." : "No saved modlists yet."}
                            collapsed={savedCollapsed}
                            onToggle={() => setSavedCollapsed((current) => !current)}
                        >
                            {sections.saved.map((list) => card(list, now))}
                        </ModlistSection>
                        <ModlistSection
                            title="Backups"
                            count={sections.backups.length}
                            emptyText={searching ? "No matches." : "No backups yet."}
                            collapsed={searching ? false : backupsCollapsed}
                            onToggle={searching ? undefined : () => setBackupsCollapsed((current) => !current)}
                        >
                            {sections.backups.map((list) => card(list, now))}
                        </ModlistSection>
                    </>
                )}
                <CommunitySection
                    search={search}
                    offlineMode={offlineMode}
                    selectedRegistryId={selection.online}
                    onSelect={(registryId) => setSelection({ local: new Set(), online: registryId })}
                    onDeselect={clearSelection}
                    onShowList={show}
                    onLoad={openOnline}
                />
            </div>
        </div>
    );

    return (
        <div className="modlists-page page-fill">
            <SplitWorkspace
                name="modlists"
                wide
                main={mainArea}
                paneEmpty={selected.length === 0 && !selection.online}
                pane={
                    <DetailsArea
                        selected={selected}
                        online={selection.online}
                        actions={actions}
                        onShowList={show}
                        onLoadOnline={openOnline}
                    />
                }
            />
            <PageDialogs
                os={os}
                lists={lists}
                page={page}
                preference={preference}
                onShowBackup={(id) => {
                    setDialog(null);
                    show(id);
                }}
                onGroupSaved={(group) => {
                    setDialog(null);
                    show(group.id);
                }}
            />
            {publishing.dialog}
        </div>
    );
}

interface DetailsAreaProps {
    selected: ModlistSummary[];
    online: string | null;
    actions: ModlistActions;
    onShowList: (id: string) => void;
    onLoadOnline: (registryId: string, title: string) => void;
}

function DetailsArea({ selected, online, actions, onShowList, onLoadOnline }: DetailsAreaProps) {
    const body = online ? (
        <OnlineModlistDetails
            registryId={online}
            onDeselect={actions.clearSelection}
            onShowList={onShowList}
            onLoad={onLoadOnline}
        />
    ) : selected.length === 0 ? (
        <p className="modlists-pane__empty">Select a modlist, or drop a modlist file here.</p>
    ) : selected.length === 1 ? (
        <ModlistDetailsPane list={selected[0]!} actions={actions} />
    ) : (
        <SeveralSelected lists={selected} actions={actions} />
    );
    return (
        <aside className="modlists-pane" aria-label="Modlist details">
            {(online || selected.length > 0) && <DetailsCloseButton onClose={actions.clearSelection} />}
            {body}
        </aside>
    );
}

interface PageDialogsProps {
    os: ModlistsPageProps["os"];
    lists: readonly ModlistSummary[];
    page: ReturnType<typeof useModlistsPageActions>;
    preference: ReturnType<typeof useQuickSwitchPreference>["preference"];
    onShowBackup: (id: string) => void;
    onGroupSaved: (group: ModlistSummary) => void;
}

function PageDialogs({ os, lists, page, preference, onShowBackup, onGroupSaved }: PageDialogsProps) {
    const { dialog, setDialog } = page;
    const close = () => setDialog(null);
    if (!dialog) return null;
    if (dialog.kind === "load") {
        const { list, how } = dialog;
        return (
            <LoadModlistDialog
                os={os}
                source={{ id: list.id, file: null, online: null }}
                kind={list.kind}
                title={list.name}
                initialMode={how === "load" ? undefined : "replace"}
                quickSwitch={quickSwitchSettings(list.kind, preference, how === "quick", list.name, os, close)}
                onShowBackup={onShowBackup}
                onClose={close}
            />
        );
    }
    if (dialog.kind === "file") {
        return (
            <LoadModlistDialog
                os={os}
                source={{ id: null, file: dialog.path, online: null }}
                kind={null}
                title={lastSegment(dialog.path)}
                onShowBackup={onShowBackup}
                onClose={close}
            />
        );
    }
    if (dialog.kind === "online") {
        return (
            <LoadModlistDialog
                os={os}
                source={{ id: null, file: null, online: dialog.registryId }}
                kind="modlist"
                title={dialog.title}
                initialMode="add"
                onShowBackup={onShowBackup}
                onClose={close}
            />
        );
    }
    if (dialog.kind === "icon") {
        const { list } = dialog;
        return (
            <IconPicker
                icon={list.icon}
                color={list.iconColor}
                defaultIcon={KIND_ICONS[list.kind]}
                busy={page.iconBusy}
                onPick={(icon, color) => page.pickIcon(list, icon, color)}
                onClose={() => {
                    page.resetIcon();
                    close();
                }}
            />
        );
    }
    return (
        <ModlistGroupDialog
            lists={lists}
            group={dialog.group}
            preselected={dialog.preselected}
            onSaved={onGroupSaved}
            onClose={close}
        />
    );
}
