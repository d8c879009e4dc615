// A collapsible section of modlist cards: a title with its count in brackets, an optional
// toolbar, and the cards or the empty text. Without a toggle handler it can't be collapsed.

import type { ReactNode } from "react";
import { Icon } from "../controls/Icon";

export interface ModlistSectionProps {
    title: string;
    count?: number;
    emptyText: string;
    collapsed: boolean;
    onToggle?: () => void;
    toolbar?: ReactNode;
    children?: ReactNode;
}

export function ModlistSection({ title, count, emptyText, collapsed, onToggle, toolbar, children }: ModlistSectionProps) {
    const heading = count === undefined ? title : `${title} (${count})`;
    const empty = !children || (Array.isArray(children) && children.length === 0);
    const shut = collapsed && !!onToggle;
    return (
        <section className="modlist-section" aria-label={title}>
            <div className="modlist-section__head">
                {onToggle ? (
                    <h2>
                        <button type="button" className="modlist-section__toggle" aria-expanded={!shut} onClick={onToggle}>
                            <Icon name={shut ? "chevronRight" : "chevronDown"} size={16} />
                            {heading}
                        </button>
                    </h2>
                ) : (
                    <h2>{heading}</h2>
                )}
                {toolbar && <div className="modlist-section__toolbar">{toolbar}</div>}
            </div>
            {!shut && (empty ? <p className="modlist-section__empty">{emptyText}</p> : <div className="modlist-grid">{children}</div>)}
        </section>
    );
}
