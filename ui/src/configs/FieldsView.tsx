// The Fields view of a JSON config: the root object as cards (blocks of setting rows and a
// section per list or object), a root list as one section "Items", a root scalar as one card
// with the row "Value". Every row and section is marked when it differs from the loaded file.

import { useState } from "react";
import { Icon } from "../controls/Icon";
import { countedWord } from "../lib/words";
import { configLabel } from "./configLabels";
import { valueAt, type ConfigPath } from "./configEdits";
import { children } from "./configSearch";
import { isBranch, isConfigList, isConfigObject, type ConfigEntry, type ConfigValue } from "./configValue";
import { groupEntries, shownEntries, showsAllChildren, startsOpen } from "./fieldsModel";
import { loadedValueText } from "./fieldText";
import { Highlighted } from "./Highlighted";
import { LeafField } from "./LeafField";
import { sameConfigValue } from "./writeConfigJson";

export interface FieldsEdits {
    search: string;
    loaded: ConfigValue | undefined;
    change: (path: ConfigPath, value: ConfigValue) => void;
    remove: (path: ConfigPath) => void;
    addItem: (path: ConfigPath) => void;
}

interface NodeProps {
    path: ConfigPath;
    value: ConfigValue;
    depth: number;
    showAll: boolean;
    edits: FieldsEdits;
}

function KeyBeside({ keyName, label, search }: { keyName: string; label: string; search: string }) {
    if (label === keyName) return null;
    return (
        <code className="config-key">
            <Highlighted text={keyName} search={search} />
        </code>
    );
}

function LeafRow({ path, keyName, value, edits, title }: NodeProps & { keyName: string; title?: string }) {
    const loaded = valueAt(edits.loaded, path);
    const changed = !sameConfigValue(value, loaded);
    const label = title ?? configLabel(keyName);
    return (
        <div className={`config-row${changed ? " config-row--changed" : ""}`}>
            <span className="config-row__label">
                <Highlighted text={label} search={edits.search} />
                {title ? null : <KeyBeside keyName={keyName} label={label} search={edits.search} />}
            </span>
            <LeafField label={label} value={value} changed={changed} onChange={(next) => edits.change(path, next)} />
            {changed && loaded !== undefined ? (
                <button
                    type="button"
                    className="icon-button config-row__reset"
                    title={`Changed. Put back ${loadedValueText(loaded)}`}
                    aria-label={`Changed. Put back ${loadedValueText(loaded)}`}
                    onClick={() => edits.change(path, loaded)}
                >
                    <Icon name="reset" size={16} />
                </button>
            ) : null}
        </div>
    );
}

function ObjectEntries({ path, entries, depth, showAll, edits }: Omit<NodeProps, "value"> & { entries: readonly ConfigEntry[] }) {
    const shown = shownEntries(entries, edits.search, showAll);
    if (entries.length === 0) return <p className="config-empty">No settings in here.</p>;
    if (shown.length === 0) return <p className="config-empty">{depth === 0 ? "No matches." : "No matches in here."}</p>;
    return (
        <>
            {groupEntries(shown).map((group) =>
                group.kind === "leaves" ? (
                    <div key={`rows:${group.entries[0]![0]}`} className={depth === 0 ? "config-card" : "config-rows"}>
                        {group.entries.map(([key, value]) => (
                            <LeafRow key={key} path={[...path, key]} keyName={key} value={value} depth={depth} showAll={showAll} edits={edits} />
                        ))}
                    </div>
                ) : (
                    <ConfigSection
                        key={`section:${group.entry[0]}`}
                        path={[...path, group.entry[0]]}
                        keyName={group.entry[0]}
                        value={group.entry[1]}
                        depth={depth}
                        showAll={showsAllChildren(group.entry[0], edits.search, showAll)}
                        edits={edits}
                    />
                ),
            )}
        </>
    );
}

function ListItems({ path, value, depth, showAll, edits }: NodeProps & { value: readonly ConfigValue[] }) {
    const items = value
        .map((item, index) => ({ item, index }))
        .filter(({ item, index }) => showAll || shownEntries([[String(index), item]], edits.search, false).length > 0);
    return (
        <>
            {value.length === 0 ? <p className="config-empty">No items yet.</p> : null}
            {value.length > 0 && items.length === 0 ? <p className="config-empty">No matches in here.</p> : null}
            {items.map(({ item, index }) =>
                isBranch(item) ? (
                    <ConfigSection
                        key={index}
                        path={[...path, index]}
                        keyName={String(index)}
                        title={`Item ${index + 1}`}
                        value={item}
                        depth={depth + 1}
                        showAll={showAll}
                        edits={edits}
                        onRemove={() => edits.remove([...path, index])}
                    />
                ) : (
                    <div key={index} className="config-item">
                        <span className="config-item__number">{index + 1}</span>
                        <LeafField
                            label={`Item ${index + 1}`}
                            value={item}
                            changed={!sameConfigValue(item, valueAt(edits.loaded, [...path, index]))}
                            onChange={(next) => edits.change([...path, index], next)}
                        />
                        <RemoveButton index={index} onRemove={() => edits.remove([...path, index])} />
                    </div>
                ),
            )}
            <button type="button" className="button button--small config-add" onClick={() => edits.addItem(path)}>
                <Icon name="plus" size={14} /> Add item
            </button>
        </>
    );
}

function RemoveButton({ index, onRemove }: { index: number; onRemove: () => void }) {
    return (
        <button type="button" className="icon-button" title="Remove item" aria-label={`Remove item ${index + 1}`} onClick={onRemove}>
            <Icon name="trash" size={16} />
        </button>
    );
}

interface SectionProps extends NodeProps {
    keyName: string;
    title?: string;
    onRemove?: () => void;
}

function ConfigSection({ path, keyName, title, value, depth, showAll, edits, onRemove }: SectionProps) {
    const [open, setOpen] = useState(startsOpen(depth));
    const shownOpen = open || edits.search !== "";
    const label = title ?? configLabel(keyName);
    const count = isConfigList(value)
        ? countedWord(value.length, "item")
        : countedWord(children(value).length, "setting");
    const changed = !sameConfigValue(value, valueAt(edits.loaded, path));
    return (
        <section className={depth === 0 ? "config-card config-section" : "config-section config-section--sub"}>
            <div className="config-section__head">
                <button type="button" className="config-section__toggle" aria-expanded={shownOpen} onClick={() => setOpen(!open)}>
                    <Icon name={shownOpen ? "chevronDown" : "chevronRight"} size={16} />
                    <Highlighted text={label} search={edits.search} />
                </button>
                {title ? null : <KeyBeside keyName={keyName} label={label} search={edits.search} />}
                <span className="config-section__count">{count}</span>
                {changed ? <span className="config-changed-dot" title="Changed" aria-label="Changed" /> : null}
                {onRemove ? <RemoveButton index={Number(keyName)} onRemove={onRemove} /> : null}
            </div>
            {shownOpen ? (
                <div className="config-section__body">
                    {isConfigList(value) ? (
                        <ListItems path={path} value={value} depth={depth} showAll={showAll} edits={edits} />
                    ) : isConfigObject(value) ? (
                        <ObjectEntries path={path} entries={value.entries} depth={depth + 1} showAll={showAll} edits={edits} />
                    ) : null}
                </div>
            ) : null}
        </section>
    );
}

export function FieldsView({ tree, edits }: { tree: ConfigValue; edits: FieldsEdits }) {
    let content;
    if (isConfigObject(tree)) {
        content = <ObjectEntries path={[]} entries={tree.entries} depth={0} showAll={false} edits={edits} />;
    } else if (isConfigList(tree)) {
        content = <ConfigSection path={[]} keyName="" title="Items" value={tree} depth={0} showAll={false} edits={edits} />;
    } else {
        content = (
            <div className="config-card">
                <LeafRow path={[]} keyName="" title="Value" value={tree} depth={0} showAll edits={edits} />
            </div>
        );
    }
    return <div className="config-fields">{content}</div>;
}
