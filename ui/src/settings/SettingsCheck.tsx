// A check box of the Settings page with its label.

export interface SettingsCheckProps {
    label: string;
    checked: boolean;
    disabled?: boolean;
    onChange: (checked: boolean) => void;
}

export function SettingsCheck({ label, checked, disabled, onChange }: SettingsCheckProps) {
    return (
        <label className="settings-check">
            <input
                type="checkbox"
                checked={checked}
                disabled={disabled}
                onChange={(event) => onChange(event.currentTarget.checked)}
            />
            {label}
        </label>
    );
}
