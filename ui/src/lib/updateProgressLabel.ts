// The short text a row shows while one of its mods is being updated or installed.

/** The fields of an update-progress event this label reads. */
export interface UpdateProgressLike {
    stage: string;
    percent: number | null;
    message: string | null;
}

/** "Waiting…", "Downloading 42%", "Installing…"; null when the stage shows nothing. */
export function updateProgressLabel(progress: UpdateProgressLike): string | null {
    switch (progress.stage) {
        case "queued":
            return "Waiting…";
        case "downloading":
            if (progress.percent !== null && Number.isFinite(progress.percent)) {
                return `Downloading ${Math.round(progress.percent)}%`;
            }
            return progress.message ? progress.message : "Downloading…";
        case "installing":
            return "Installing…";
        default:
            return null;
    }
}
