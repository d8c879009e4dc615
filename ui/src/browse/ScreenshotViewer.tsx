// The full-size screenshot viewer over everything: the picture, a bar with previous and next
// (with more than one), the counter and "Close". It takes Escape and the arrow keys before
// anything else and stops them; a click outside the picture and the bar closes it. A screenshot
// that does not load as a picture shows the mod's first letter instead of a broken image.

import { useEffect, useRef } from "react";
import type { ModDbScreenshot } from "../bindings";

export interface ScreenshotViewerProps {
    modName: string;
    screenshots: readonly ModDbScreenshot[];
    index: number;
    /** Addresses that failed to load as pictures. */
    failed: ReadonlySet<string>;
    onFailed: (url: string) => void;
    onIndex: (index: number) => void;
    onClose: () => void;
}

export function ScreenshotViewer({ modName, screenshots, index, failed, onFailed, onIndex, onClose }: ScreenshotViewerProps) {
    const count = screenshots.length;
    const shot = screenshots[index]!;
    const step = (by: number) => onIndex((index + by + count) % count);
    const latest = useRef({ step, onClose, count });
    latest.current = { step, onClose, count };
    const closeButton = useRef<HTMLButtonElement | null>(null);

    useEffect(() => {
        closeButton.current?.focus();
        const onKey = (event: KeyboardEvent) => {
            const { step: move, onClose: close, count: shots } = latest.current;
            if (event.key === "Escape") close();
            else if (event.key === "ArrowRight" && shots > 1) move(1);
            else if (event.key === "ArrowLeft" && shots > 1) move(-1);
            else return;
            event.preventDefault();
            event.stopImmediatePropagation();
        };
        window.addEventListener("keydown", onKey, true);
        return () => window.removeEventListener("keydown", onKey, true);
    }, []);

    return (
        <div
            className="screenshot-viewer"
            role="dialog"
            aria-modal="true"
            aria-label={`${modName} screenshot ${index + 1} of ${count}`}
            onClick={(event) => {
                if (event.target === event.currentTarget) onClose();
            }}
        >
            {failed.has(shot.url) ? (
                <span className="mod-picture mod-picture--letter screenshot-viewer__letter" aria-hidden="true">
                    {modName.charAt(0).toUpperCase()}
                </span>
            ) : (
                <img
                    className="screenshot-viewer__picture"
                    src={shot.url}
                    alt={shot.fileName || `Screenshot ${index + 1}`}
                    draggable={false}
                    onError={() => onFailed(shot.url)}
                />
            )}
            <div className="screenshot-viewer__bar">
                {count > 1 ? (
                    <button type="button" className="button" onClick={() => step(-1)}>
                        Previous screenshot
                    </button>
                ) : null}
                <span>{`${index + 1} / ${count}`}</span>
                {count > 1 ? (
                    <button type="button" className="button" onClick={() => step(1)}>
                        Next screenshot
                    </button>
                ) : null}
                <button type="button" className="button" ref={closeButton} onClick={onClose}>
                    Close
                </button>
            </div>
        </div>
    );
}
