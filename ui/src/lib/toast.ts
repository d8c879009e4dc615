// The window's one toast service. Pages show their messages through it; the shell mounts its view.

import { createToastStore } from "./toastStore";

export const toast = createToastStore();
