// The big dialogs, each a chunk of its own with the tables it shows: loaded when first opened and
// warmed in idle time after the first content. Each holds its own loading boundary, so opening
// one never blanks the page it opens over.

import type { ComponentType } from "react";
import { lazyComponent } from "../lib/lazyComponent";

function lazyDialog<P extends object>(load: () => Promise<ComponentType<P>>) {
    return lazyComponent(load, { contained: true });
}

export const LoadModlistDialog = lazyDialog(() =>
    import("../modlists/LoadModlistDialog").then((m) => m.LoadModlistDialog),
);
export const SaveModlistDialog = lazyDialog(() =>
    import("../modlists/SaveModlistDialog").then((m) => m.SaveModlistDialog),
);
export const IconPicker = lazyDialog(() => import("../icons/IconPicker").then((m) => m.IconPicker));
export const ModWindow = lazyDialog(() => import("../browse/ModWindow").then((m) => m.ModWindow));
export const UpdateDialog = lazyDialog(() => import("../updates/UpdateDialog").then((m) => m.UpdateDialog));
export const HelpDialog = lazyDialog(() => import("../help/HelpDialog").then((m) => m.HelpDialog));
