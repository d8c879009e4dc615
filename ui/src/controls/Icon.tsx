// One icon of the set: a line drawing on a 24 × 24 grid with a 1.7 stroke and round ends, 18 pixels
// unless a size is given, outlined unless filled. Icons are decoration: the control that holds one
// carries the text for assistive technology.

import type { IconName } from "../lib/iconNames";
import { ICON_SHAPES, type IconShape } from "./iconShapes";

export interface IconProps {
    name: IconName;
    size?: number;
    filled?: boolean;
    className?: string;
}

function renderShape(shape: IconShape, index: number) {
    if (typeof shape === "string") {
        return <path key={index} d={shape} />;
    }
    if ("circle" in shape) {
        const [cx, cy, r] = shape.circle;
        return <circle key={index} cx={cx} cy={cy} r={r} />;
    }
    const [x, y, width, height, radius] = shape.rect;
    return <rect key={index} x={x} y={y} width={width} height={height} rx={radius} />;
}

export function Icon({ name, size = 18, filled = false, className }: IconProps) {
    return (
        <svg
            className={className ? `icon ${className}` : "icon"}
            width={size}
            height={size}
            viewBox="0 0 24 24"
            fill={filled ? "currentColor" : "none"}
            stroke="currentColor"
            strokeWidth={1.7}
            strokeLinecap="round"
            strokeLinejoin="round"
            aria-hidden="true"
            focusable="false"
        >
            {ICON_SHAPES[name].map(renderShape)}
        </svg>
    );
}
