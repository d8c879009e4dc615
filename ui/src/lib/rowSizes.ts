// The three row sizes of the mod tables.

export type RowSize = "small" | "medium" | "large";

export interface RowSizeInfo {
    size: RowSize;
    rowHeight: number;
    iconSize: number;
    label: string;
}

export const ROW_SIZES: readonly RowSizeInfo[] = [
    { size: "small", rowHeight: 52, iconSize: 32, label: "Small" },
    { size: "medium", rowHeight: 68, iconSize: 48, label: "Medium" },
    { size: "large", rowHeight: 88, iconSize: 66, label: "Large" },
];

export function isRowSize(value: unknown): value is RowSize {
    return ROW_SIZES.some((info) => info.size === value);
}

/** A stored text as a row size; anything unknown becomes the table's default. */
export function toRowSize(value: string, fallback: RowSize): RowSize {
    return isRowSize(value) ? value : fallback;
}

export function rowSizeInfo(size: RowSize): RowSizeInfo {
    return ROW_SIZES.find((info) => info.size === size) ?? ROW_SIZES[1]!;
}
