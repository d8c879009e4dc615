// Counts and sizes as the pages show them.

const NO_VALUE = "—";

// Making a number format is far slower than using one; long card lists format thousands of counts.
const compactFormats = new Map<string, Intl.NumberFormat>();

function compactFormat(locale: string | undefined): Intl.NumberFormat {
    const key = locale ?? "";
    let format = compactFormats.get(key);
    if (!format) {
        format = new Intl.NumberFormat(locale, { notation: "compact", maximumFractionDigits: 1 });
        compactFormats.set(key, format);
    }
    return format;
}

/** A compact count in the user's locale ("1.2K"), with at most one fraction digit; "—" for none. */
export function formatCount(value: number | null | undefined, locale?: string): string {
    if (value === null || value === undefined || !Number.isFinite(value)) {
        return NO_VALUE;
    }
    return compactFormat(locale).format(value);
}

const BYTE_UNITS = ["KB", "MB", "GB", "TB"] as const;

/** "512 B", "1.5 KB", "12 MB": one decimal under 10, none from 10 on; TB is the largest unit. */
export function formatBytes(bytes: number): string {
    if (bytes < 1024) {
        return `${bytes} B`;
    }
    let value = bytes;
    let unit = -1;
    do {
        value /= 1024;
        unit += 1;
    } while (value >= 1024 && unit < BYTE_UNITS.length - 1);
    const digits = value < 10 ? 1 : 0;
    return `${value.toFixed(digits)} ${BYTE_UNITS[unit]}`;
}
