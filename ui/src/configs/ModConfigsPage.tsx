// The Mod configs page: the config files of the ModConfig folder on the left, the editor of the
// chosen file beside them. A focus request from the Installed mods page filters the list by the
// mod's id and opens the first file it keeps once the list is there.

import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import type { ModConfigsPageProps } from "../app/pageProps";
import { SplitWorkspace } from "../controls/SplitWorkspace";
import { errorMessage } from "../lib/errorMessage";
import { ConfigEditor } from "./ConfigEditor";
import { ConfigFileList } from "./ConfigFileList";
import { modConfigQuery, modConfigsQuery } from "./configQueries";
import { filterConfigFiles } from "./fileFilter";
import "./configs.css";

function OpenedFile({ relativePath }: { relativePath: string }) {
    // The file is read again whenever the page is shown again; meanwhile the editor stays.
    const file = useQuery({
        ...modConfigQuery(relativePath),
        placeholderData: (previous, previousQuery) =>
            previousQuery?.queryKey[1] === relativePath ? previous : undefined,
    });
    if (file.isPending) return <p className="page-state">Opening…</p>;
    if (file.isError) return <p className="page-state page-state--failed">{errorMessage(file.error)}</p>;
    return <ConfigEditor key={relativePath} relativePath={relativePath} file={file.data} />;
}

export function ModConfigsPage({ enabled, focusRequest }: ModConfigsPageProps) {
    const [filter, setFilter] = useState("");
    const [selected, setSelected] = useState<string | null>(null);
    const [pendingFocus, setPendingFocus] = useState<string | null>(null);
    const files = useQuery(modConfigsQuery(enabled));

    const seenRequest = useRef<typeof focusRequest>(null);
    useEffect(() => {
        if (focusRequest && focusRequest !== seenRequest.current) {
            seenRequest.current = focusRequest;
            setFilter(focusRequest.modId);
            setSelected(null);
            setPendingFocus(focusRequest.modId);
        }
    }, [focusRequest]);
    useEffect(() => {
        if (pendingFocus !== null && files.data) {
            setSelected(filterConfigFiles(files.data, pendingFocus)[0]?.relativePath ?? null);
            setPendingFocus(null);
        }
    }, [pendingFocus, files.data]);

    if (!enabled) {
        return (
            <p className="page-state">
                Data folder not found. Set it in <strong>Settings</strong>.
            </p>
        );
    }
    return (
        <div className="configs-page">
            <SplitWorkspace
                name="config-files"
                side="left"
                main={selected ? <OpenedFile relativePath={selected} /> : <p className="page-state">Select a config file.</p>}
                pane={<ConfigFileList enabled={enabled} filter={filter} onFilter={setFilter} selected={selected} onOpen={setSelected} />}
            />
        </div>
    );
}
