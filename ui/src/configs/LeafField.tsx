// The control of one leaf value: an on/off switch for booleans, otherwise a one-line text field
// that turns what is typed into a value of the current type. Number fields step with their
// buttons and the arrow keys (ten steps with Shift), never while they show an error. The field
// keeps the typed text while it means the value; after losing focus it shows the canonical text.

import { useEffect, useState, type KeyboardEvent } from "react";
import { Icon } from "../controls/Icon";
import { stepNumber } from "./configSteps";
import { isConfigNumber, type ConfigValue } from "./configValue";
import { fieldText, readFieldText } from "./fieldText";
import { sameConfigValue } from "./writeConfigJson";
import "../controls/fields.css";

export interface LeafFieldProps {
    label: string;
    value: ConfigValue;
    changed: boolean;
    onChange: (value: ConfigValue) => void;
}

export function LeafField({ label, value, changed, onChange }: LeafFieldProps) {
    const [text, setText] = useState(() => fieldText(value));
    const [error, setError] = useState<string | null>(null);

    useEffect(() => {
        setText((current) => {
            const read = readFieldText(value, current);
            return read.ok && sameConfigValue(read.value, value) ? current : fieldText(value);
        });
        setError(null);
    }, [value]);

    if (typeof value === "boolean") {
        return (
            <button
                type="button"
                role="switch"
                aria-checked={value}
                aria-label={label}
                className={`config-switch${value ? " config-switch--on" : ""}${changed ? " config-field--changed" : ""}`}
                onClick={() => onChange(!value)}
            >
                <span className="toggle-switch__thumb" />
                <span>{value ? "On" : "Off"}</span>
            </button>
        );
    }

    const type = (typed: string) => {
        setText(typed);
        const read = readFieldText(value, typed);
        if (!read.ok) {
            setError(read.error);
            return;
        }
        setError(null);
        if (!sameConfigValue(read.value, value)) onChange(read.value);
    };
    const step = (steps: number) => {
        if (error !== null || !isConfigNumber(value)) return;
        const next = stepNumber(value, steps);
        setText(next.text);
        onChange(next);
    };
    const onKeyDown = (event: KeyboardEvent) => {
        if (!isConfigNumber(value)) return;
        if (event.key === "ArrowUp" || event.key === "ArrowDown") {
            event.preventDefault();
            step((event.key === "ArrowUp" ? 1 : -1) * (event.shiftKey ? 10 : 1));
        }
    };
    const number = isConfigNumber(value);
    return (
        <span className={`config-field${changed ? " config-field--changed" : ""}${error ? " config-field--error" : ""}`}>
            {number ? (
                <button type="button" className="config-field__step" tabIndex={-1} aria-label="Decrease" onClick={() => step(-1)}>
                    <Icon name="minus" size={14} />
                </button>
            ) : null}
            <input
                type="text"
                className="text-field"
                aria-label={label}
                aria-invalid={error !== null}
                value={text}
                placeholder={value === null ? "empty (null)" : undefined}
                spellCheck={false}
                onChange={(event) => type(event.target.value)}
                onBlur={() => {
                    if (error === null) setText(fieldText(value));
                }}
                onKeyDown={onKeyDown}
            />
            {number ? (
                <button type="button" className="config-field__step" tabIndex={-1} aria-label="Increase" onClick={() => step(1)}>
                    <Icon name="plus" size={14} />
                </button>
            ) : null}
            {error ? <span className="config-field__error">{error}</span> : null}
        </span>
    );
}
