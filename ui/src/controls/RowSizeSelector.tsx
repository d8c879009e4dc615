// The "Row size" group: one small button per row size, showing the first letter of its label, the
// current one pressed.

import { ROW_SIZES, type RowSize } from "../lib/rowSizes";
import "./switches.css";

export interface RowSizeSelectorProps {
    value: RowSize;
    onChange: (size: RowSize) => void;
}

export function RowSizeSelector({ value, onChange }: RowSizeSelectorProps) {
    return (
        <div className="row-size-selector" role="group" aria-label="Row size">
            {ROW_SIZES.map((info) => (
                <button
                    key={info.size}
                    type="button"
                    className="row-size-selector__button"
                    title={`${info.label} rows`}
                    aria-label={`${info.label} rows`}
                    aria-pressed={info.size === value}
                    onClick={() => onChange(info.size)}
                >
                    {info.label.charAt(0)}
                </button>
            ))}
        </div>
    );
}
