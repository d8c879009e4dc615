// The list of config files in the ModConfig folder, with its filter, each file's menu and the
// link to the folder.

import { useQuery } from "@tanstack/react-query";
import type { ConfigCandidate } from "../bindings";
import { useActionMenu } from "../controls/ActionMenu";
import { copyToClipboard } from "../lib/clipboard";
import { errorMessage } from "../lib/errorMessage";
import { modConfigsQuery, openModConfigFolder } from "./configQueries";
import { filterConfigFiles } from "./fileFilter";
import "../controls/fields.css";

export interface ConfigFileListProps {
    enabled: boolean;
    filter: string;
    onFilter: (text: string) => void;
    selected: string | null;
    onOpen: (relativePath: string) => void;
}

export function ConfigFileList({ enabled, filter, onFilter, selected, onOpen }: ConfigFileListProps) {
    const files = useQuery(modConfigsQuery(enabled));
    const menu = useActionMenu();
    const shown = filterConfigFiles(files.data ?? [], filter);
    const openFolder = () => void openModConfigFolder().catch(() => undefined);
    const rowMenu = (file: ConfigCandidate, event: React.MouseEvent) =>
        menu.open(event, `Actions for ${file.relativePath}`, [
            [
                { label: "Open config", run: () => onOpen(file.relativePath) },
                { label: "Open the ModConfig folder", run: openModConfigFolder },
                { label: "Copy relative path", run: () => copyToClipboard(file.relativePath) },
            ],
        ]);
    let body;
    if (files.isPending) body = <p className="config-files__note">Looking for config files…</p>;
    else if (files.isError) body = <p className="config-files__error">{errorMessage(files.error)}</p>;
    else if (shown.length === 0)
        body = (
            <p className="config-files__note">
                {filter.trim() !== ""
                    ? "No config files match."
                    : "No config files in the ModConfig folder yet. Mods create them the first time the game runs with them."}
            </p>
        );
    else
        body = (
            <ul className="config-files__list" role="listbox" aria-label="Config files">
                {shown.map((file) => (
                    <li
                        key={file.relativePath}
                        role="option"
                        tabIndex={0}
                        aria-selected={file.relativePath === selected}
                        className="config-files__file"
                        onClick={() => onOpen(file.relativePath)}
                        onKeyDown={(event) => {
                            if (event.key === "Enter") onOpen(file.relativePath);
                        }}
                        onContextMenu={(event) => rowMenu(file, event)}
                    >
                        <span className="config-files__path">{file.relativePath}</span>
                        <span className="config-files__mod">{file.modName ?? "no matching mod"}</span>
                    </li>
                ))}
            </ul>
        );
    return (
        <div className="config-files">
            <input
                type="search"
                className="text-field config-files__filter"
                placeholder="Filter by file or mod"
                aria-label="Filter by file or mod"
                value={filter}
                onChange={(event) => onFilter(event.target.value)}
            />
            {body}
            <button type="button" className="link-button config-files__folder" onClick={openFolder}>
                Open the ModConfig folder
            </button>
        </div>
    );
}
