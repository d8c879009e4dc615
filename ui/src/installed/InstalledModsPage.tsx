// The Installed mods page: status tiles, then a split workspace whose main area holds the toolbar,
// a notice when the game's settings file is missing, and the table, and whose pane holds the
// details of the selected mods. It keeps its search, filter, sort, selection and progress labels
// while hidden; its event subscriptions and shortcuts stand only while it is shown.

import { useQuery } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from "react";
import { commandBindings, type InstalledMod, type UpdateReport } from "../bindings";
import { environmentQuery } from "../app/shellQueries";
import type { InstalledModsPageProps } from "../app/pageProps";
import { useActionMenu } from "../controls/ActionMenu";
import { SplitWorkspace } from "../controls/SplitWorkspace";
import { copyToClipboard } from "../lib/clipboard";
import { errorMessage } from "../lib/errorMessage";
import { toRowSize } from "../lib/rowSizes";
import { useDeleteShortcut } from "../lib/useDeleteShortcut";
import { useLayoutValue } from "../lib/useLayoutValue";
import { askQuestion } from "../shell/nativeDialogs";
import { useModlistFlows } from "../modlists/useModlistFlows";
import { UpdateDialog } from "../app/lazyDialogs";
import { DELETE_QUESTION_OPTIONS, deleteQuestion } from "./deleteQuestion";
import { DetailsPane } from "./DetailsPane";
import { EmptyTable } from "./EmptyTable";
import { moddbQuery, modsQuery } from "./modQueries";
import { ModsTable } from "./ModsTable";
import { ModsToolbar } from "./ModsToolbar";
import type { ModPageActions } from "./pageActions";
import { rowMenuGroups, rowMenuLabel } from "./rowMenu";
import { clickSelection, contextSelection, NO_SELECTION, selectAll, type ClickModifiers, type Selection } from "./selection";
import { nextSort, shownMods, summariesByKey, type ModSort, type StatusFilter } from "./shownMods";
import { StatusTiles } from "./StatusTiles";
import {
    openModWebsite,
    revealMod,
    useDeleteMods,
    useFixDependencies,
    useModDbLookup,
    useSwitchMods,
    useUpdateMods,
    useUpdatePreferences,
} from "./useModActions";
import { useModDbCheckToast } from "./useModDbCheckToast";
import { useProgressLabels } from "./useProgressLabels";
import "./installed.css";

const NO_MODS: readonly InstalledMod[] = [];
const CLIENT_SETTINGS_MISSING =
    "clientsettings.json wasn't found in the data folder. Start the game once so it creates it; until then enabling and disabling mods writes a new one.";

interface UpdateDialogState {
    /** As they were when the dialog opened: an update gives a mod a new key. */
    mods: InstalledMod[];
    report: UpdateReport | null;
}

export function InstalledModsPage({ os, enabled, onEditConfig, onBrowse }: InstalledModsPageProps) {
    const modsResult = useQuery(modsQuery(enabled));
    const moddb = useQuery(moddbQuery(modsResult.isSuccess ? modsResult.dataUpdatedAt : 0));
    const environment = useQuery(environmentQuery());
    const offlineMode = environment.data?.settings.offlineMode ?? false;

    const [search, setSearch] = useState("");
    const [filter, setFilter] = useState<StatusFilter>("all");
    const [sort, setSort] = useState<ModSort>({ key: "name", direction: "asc" });
    const [selection, setSelection] = useState<Selection>(NO_SELECTION);
    const [dialog, setDialog] = useState<UpdateDialogState | null>(null);
    const [fixingKey, setFixingKey] = useState<string | null>(null);
    const [fixResult, setFixResult] = useState<ModPageActions["fixResult"]>(null);
    const [storedRowSize, setRowSize] = useLayoutValue("installed-row-size", "medium");
    const rowSize = toRowSize(storedRowSize, "medium");
    const progress = useProgressLabels();
    const menu = useActionMenu();
    const modlistFlows = useModlistFlows(os);

    const switchMods = useSwitchMods();
    const deleteMods = useDeleteMods();
    const lookup = useModDbLookup();
    const updateMods = useUpdateMods((keys) => progress.drop((key) => keys.includes(key)));
    const fixDependencies = useFixDependencies((key) =>
        progress.drop((candidate) => candidate === key || candidate.startsWith("install:")),
    );
    const preferences = useUpdatePreferences();
    const busy = deleteMods.isPending || updateMods.isPending;

    const mods = modsResult.data?.mods ?? NO_MODS;
    const summaries = useMemo(() => summariesByKey(moddb.data?.entries), [moddb.data]);
    const rows = useMemo(
        () => shownMods(mods, filter, search, sort, summaries),
        [mods, filter, search, sort, summaries],
    );
    const shownKeys = useMemo(() => rows.map((mod) => mod.key), [rows]);
    const selectedMods = useMemo(() => mods.filter((mod) => selection.keys.has(mod.key)), [mods, selection]);

    // One Mod DB refresh after the page's first successful load of the installed list.
    const refreshAsked = useRef(false);
    useEffect(() => {
        if (modsResult.isSuccess && !refreshAsked.current) {
            refreshAsked.current = true;
            lookup.mutate("refresh");
        }
    }, [modsResult.isSuccess, lookup]);
    useModDbCheckToast(lookup.isError ? errorMessage(lookup.error) : (moddb.data?.error ?? null));

    const remove = useCallback(
        async (targets: InstalledMod[]) => {
            if (targets.length === 0) return;
            const confirmed = await askQuestion(
                deleteQuestion(
                    targets.map((mod) => mod.name),
                    os,
                ),
                DELETE_QUESTION_OPTIONS,
            );
            if (!confirmed) return;
            deleteMods.mutate(
                targets.map((mod) => mod.key),
                { onSuccess: () => setSelection(NO_SELECTION) },
            );
        },
        [os, deleteMods],
    );
    useDeleteShortcut(true, () => {
        if (!busy && selectedMods.length > 0) void remove(selectedMods);
    });

    const openUpdateDialog = useCallback(
        (targets: InstalledMod[]) => {
            const keys = new Set(targets.map((mod) => mod.key));
            setDialog({ mods: mods.filter((mod) => keys.has(mod.key)), report: null });
        },
        [mods],
    );

    const actions: ModPageActions = {
        busy,
        switchMods: (targets, active) => {
            if (targets.length > 0) switchMods.mutate({ keys: targets.map((mod) => mod.key), active });
        },
        update: openUpdateDialog,
        remove: (targets) => void remove(targets),
        reveal: (mod) => revealMod(mod.key),
        openWebsite: (mod) => openModWebsite(mod.key),
        editConfig: (mod) => onEditConfig(mod.modId),
        clearSelection: () => setSelection(NO_SELECTION),
        preferences: (change) => preferences.mutate(change),
        preferencesRunning: preferences.isPending,
        fixDependencies: (mod) => {
            setFixingKey(mod.key);
            setFixResult(null);
            fixDependencies.mutate(mod.key, {
                onSuccess: (report) => setFixResult({ key: mod.key, report }),
                onError: () => setFixResult({ key: mod.key, report: null }),
                onSettled: () => setFixingKey(null),
            });
        },
        fixingKey,
        fixResult,
        installVersion: (mod, version) => updateMods.mutate([{ key: mod.key, version }]),
    };

    // Selecting another mod forgets a dependency fix's result.
    const singleKey = selectedMods.length === 1 ? selectedMods[0]!.key : null;
    useEffect(() => {
        setFixResult((current) => (current && current.key !== singleKey ? null : current));
    }, [singleKey]);

    const onRowClick = (mod: InstalledMod, modifiers: ClickModifiers) =>
        setSelection((current) => clickSelection(current, mod.key, shownKeys, modifiers));
    // Enter on a row shows that mod alone and takes the keyboard into its details (its actions,
    // "Fix dependencies"), once the pane shows it.
    const detailsPane = useRef<HTMLElement | null>(null);
    const [detailsOpened, setDetailsOpened] = useState(0);
    useEffect(() => {
        if (detailsOpened > 0) detailsPane.current?.focus();
    }, [detailsOpened]);
    const onRowOpen = (mod: InstalledMod) => {
        setSelection((current) =>
            current.keys.size === 1 && current.keys.has(mod.key) ? current : { keys: new Set([mod.key]), anchor: mod.key },
        );
        setDetailsOpened((count) => count + 1);
    };
    const onRowMenu = (mod: InstalledMod, event: MouseEvent) => {
        const next = contextSelection(selection, mod.key);
        setSelection(next);
        const targets = next.keys.has(mod.key) && next.keys.size > 1 ? mods.filter((m) => next.keys.has(m.key)) : [mod];
        menu.open(
            event,
            rowMenuLabel(targets),
            rowMenuGroups(targets, {
                busy,
                summaries,
                canEditConfig: true,
                switchMods: actions.switchMods,
                update: openUpdateDialog,
                reveal: (target) => void revealMod(target.key),
                openWebsite: (target) => void openModWebsite(target.key),
                editConfig: (target) => onEditConfig(target.modId),
                copyPaths: (targets) => void copyToClipboard(targets.map((target) => target.sourcePath).join("\n")),
                remove: actions.remove,
            }),
        );
    };

    if (modsResult.isPending) return <p className="page-state">Loading mods…</p>;
    if (modsResult.isError) return <p className="page-state page-state--failed">Could not load mods: {errorMessage(modsResult.error)}</p>;

    const updatable = mods.filter((mod) => {
        const summary = summaries.get(mod.key);
        return !!summary?.update && !summary.excludedFromBulkUpdate;
    });

    const main = (
        <>
            <ModsToolbar
                search={search}
                onSearch={setSearch}
                shown={rows.length}
                total={mods.length}
                rowSize={rowSize}
                onRowSize={setRowSize}
                checking={lookup.isPending}
                status={moddb.data}
                offlineMode={offlineMode}
                busy={busy}
                onCheck={() => lookup.mutate("force")}
                updatable={updatable.length}
                onManageUpdates={() => openUpdateDialog(updatable)}
                modlists={modlistFlows.buttons}
            />
            {modsResult.data.clientSettingsFound ? null : <p className="mods-notice">{CLIENT_SETTINGS_MISSING}</p>}
            {rows.length === 0 ? (
                <EmptyTable
                    anyMods={mods.length > 0}
                    onBrowse={onBrowse}
                    onClearFilters={() => {
                        setSearch("");
                        setFilter("all");
                    }}
                />
            ) : (
                <ModsTable
                    os={os}
                    rows={rows}
                    allMods={mods}
                    summaries={summaries}
                    progress={progress.labels}
                    selected={selection.keys}
                    anchor={selection.anchor}
                    rowSize={rowSize}
                    sort={sort}
                    busy={busy}
                    onSort={(key) => setSort((current) => nextSort(current, key))}
                    onRowClick={onRowClick}
                    onRowMenu={onRowMenu}
                    onRowOpen={onRowOpen}
                    onClearSelection={() => setSelection(NO_SELECTION)}
                    onSelectAll={() => setSelection((current) => selectAll(shownKeys, current.anchor))}
                    onSwitch={(mod, active) => actions.switchMods([mod], active)}
                    onUpdate={(mod) => openUpdateDialog([mod])}
                />
            )}
        </>
    );

    return (
        <div className="installed-page page-fill">
            <StatusTiles mods={mods} summaries={summaries} filter={filter} onFilter={setFilter} />
            <SplitWorkspace
                name="installed-mods"
                main={main}
                paneEmpty={selectedMods.length === 0}
                pane={
                    <DetailsPane
                        os={os}
                        mods={selectedMods}
                        summaries={summaries}
                        progress={progress.labels}
                        actions={actions}
                        paneRef={detailsPane}
                    />
                }
            />
            {dialog ? (
                <UpdateDialog
                    mods={dialog.mods}
                    summaries={summaries}
                    progress={progress.labels}
                    running={updateMods.isPending}
                    report={dialog.report}
                    onStart={(keys) =>
                        updateMods.mutate(
                            keys.map((key) => ({ key, version: null })),
                            { onSuccess: (report) => setDialog((current) => (current ? { ...current, report } : current)) },
                        )
                    }
                    onStop={() => void commandBindings.cancelUpdates()}
                    onClose={() => setDialog(null)}
                />
            ) : null}
            {modlistFlows.dialogs}
        </div>
    );
}
