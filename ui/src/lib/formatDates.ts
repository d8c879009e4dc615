// Dates and times as the pages show them, in the user's locale. Times are Unix milliseconds,
// RFC 3339 texts or Date objects; no value (or an unreadable one) gives an empty text.

export type TimeValue = number | string | Date;

function toDate(value: TimeValue | null | undefined): Date | null {
    if (value === null || value === undefined || value === "") {
        return null;
    }
    const date = value instanceof Date ? value : new Date(value);
    return Number.isNaN(date.getTime()) ? null : date;
}

export function formatDate(value: TimeValue | null | undefined, locale?: string): string {
    const date = toDate(value);
    if (!date) {
        return "";
    }
    return date.toLocaleDateString(locale, { year: "numeric", month: "short", day: "numeric" });
}

export function formatDateTime(value: TimeValue | null | undefined, locale?: string): string {
    const date = toDate(value);
    if (!date) {
        return "";
    }
    return date.toLocaleString(locale, {
        year: "numeric",
        month: "short",
        day: "numeric",
        hour: "2-digit",
        minute: "2-digit",
    });
}

/** "just now", "5 minutes ago", "1 hour ago", then the date from a day on. */
export function formatAgo(time: number, now: number = Date.now(), locale?: string): string {
    const seconds = Math.max(0, Math.round((now - time) / 1000));
    if (seconds < 60) {
        return "just now";
    }
    const minutes = Math.round(seconds / 60);
    if (minutes < 60) {
        return minutes === 1 ? "1 minute ago" : `${minutes} minutes ago`;
    }
    const hours = Math.round(minutes / 60);
    if (hours < 24) {
        return hours === 1 ? "1 hour ago" : `${hours} hours ago`;
    }
    return formatDate(time, locale);
}
