// The sidebar: the manager's icon and name, one button per page (the current one marked), and in
// the bottom group Settings and Help. Collapsed, it shows the icons only; the titles stay as
// tooltips and as the buttons' names.

import { Icon } from "../controls/Icon";
import { PAGES, TOP_PAGES, type PageKey } from "./pages";

/** The sidebar's element id, which the header's toggle names as the part it shows and hides. */
export const SIDEBAR_ID = "app-sidebar";

export interface SidebarProps {
    current: PageKey;
    inert: boolean;
    onSelect: (page: PageKey) => void;
    onHelp: () => void;
}

/**
 * A button's title, laid out as large as its bold form (a hidden copy drawn in the same place),
 * so marking the current page in bold changes no line break and moves nothing below it.
 */
function SidebarLabel({ text }: { text: string }) {
    return (
        <span className="sidebar__label" data-label={text}>
            <span className="sidebar__label-text">{text}</span>
        </span>
    );
}

function PageButton({ page, current, onSelect }: { page: PageKey; current: PageKey; onSelect: (page: PageKey) => void }) {
    const entry = PAGES[page];
    return (
        <button
            type="button"
            className="sidebar__button"
            title={entry.title}
            aria-current={page === current ? "page" : undefined}
            onClick={() => onSelect(page)}
        >
            <Icon name={entry.icon} size={20} />
            <SidebarLabel text={entry.title} />
        </button>
    );
}

export function Sidebar({ current, inert, onSelect, onHelp }: SidebarProps) {
    return (
        <aside id={SIDEBAR_ID} className="sidebar" aria-label="Sidebar" inert={inert}>
            <div className="sidebar__brand">
                <img className="sidebar__logo" src="/manager-icon.png" alt="" width={32} height={32} />
                <span className="sidebar__name">Tovrin</span>
            </div>
            <nav className="sidebar__nav" aria-label="Main navigation">
                <div className="sidebar__group">
                    {TOP_PAGES.map((page) => (
                        <PageButton key={page} page={page} current={current} onSelect={onSelect} />
                    ))}
                </div>
                <div className="sidebar__group sidebar__group--bottom">
                    <PageButton page="settings" current={current} onSelect={onSelect} />
                    <button type="button" className="sidebar__button" title="Help" onClick={onHelp}>
                        <Icon name="help" size={20} />
                        <SidebarLabel text="Help" />
                    </button>
                </div>
            </nav>
        </aside>
    );
}
