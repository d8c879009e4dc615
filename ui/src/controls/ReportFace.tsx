// The face drawn beside a report answer: from a broad smile for "Fully functional" to crossed-out
// eyes for "Crashes or freezes the game". Decoration only; the answer's label carries the meaning.

import type { ReportFace as FaceName } from "../lib/reportOptions";

const EYES = ["M9 9.5h.01", "M15 9.5h.01"];

const FACE_FEATURES: Readonly<Record<FaceName, readonly string[]>> = {
    broadSmile: [...EYES, "M7.5 13.5h9a4.5 4.5 0 0 1-9 0z"],
    smile: [...EYES, "M8.5 14.5a4 4 0 0 0 7 0"],
    wavyMouth: [...EYES, "M7.5 15.5c1.5-1.5 3-1.5 4.5 0s3 1.5 4.5 0"],
    frown: [...EYES, "M8.5 16.5a4 4 0 0 1 7 0"],
    crossedOutEyes: ["M7.5 8.5l2.5 2.5", "M10 8.5 7.5 11", "M14 8.5l2.5 2.5", "M16.5 8.5 14 11", "M8.5 15.5h7"],
};

export interface ReportFaceProps {
    face: FaceName;
    size?: number;
    className?: string;
}

export function ReportFace({ face, size = 18, className }: ReportFaceProps) {
    return (
        <svg
            className={className ? `report-face ${className}` : "report-face"}
            width={size}
            height={size}
            viewBox="0 0 24 24"
            fill="none"
            stroke="currentColor"
            strokeWidth={1.7}
            strokeLinecap="round"
            strokeLinejoin="round"
            aria-hidden="true"
            focusable="false"
        >
            <circle cx={12} cy={12} r={9} />
            {FACE_FEATURES[face].map((d) => (
                <path key={d} d={d} />
            ))}
        </svg>
    );
}
