// An on/off switch. A click first calls the click hook (pages use it to keep the click from
// reaching the row), then asks for the opposite state; the owner decides whether it changes.

import type { MouseEvent } from "react";
import "./switches.css";

export interface ToggleSwitchProps {
    label: string;
    checked: boolean;
    disabled?: boolean;
    onChange: (checked: boolean) => void;
    onClick?: (event: MouseEvent<HTMLButtonElement>) => void;
    className?: string;
    /** -1 keeps it out of the Tab order (a table row's control while another row has the stop). */
    tabIndex?: number;
}

export function ToggleSwitch({ label, checked, disabled, onChange, onClick, className, tabIndex }: ToggleSwitchProps) {
    return (
        <button
            type="button"
            role="switch"
            aria-checked={checked}
            aria-label={label}
            disabled={disabled}
            tabIndex={tabIndex}
            className={`toggle-switch${checked ? " toggle-switch--on" : ""}${className ? ` ${className}` : ""}`}
            onClick={(event) => {
                onClick?.(event);
                onChange(!checked);
            }}
        >
            <span className="toggle-switch__thumb" />
        </button>
    );
}
