// The commands the application shell calls. They are the generated bindings (../bindings.ts),
// passed on as they are; only `launchGame` is written here, in the generated bindings' shape (the
// arguments as one object with camelCase keys; a failed command resolves to its error, a failure
// of the channel itself rejects), until the back end declares `launch_game` and the generated
// file holds it too.

import {
    commandBindings as generatedBindings,
    type AppError,
    type CommandResult,
} from "../bindings";
import { desktopShell } from "../shell/desktopShell";

export { unwrapResult } from "../bindings";
export type {
    AppError,
    AppInfo,
    CommandResult,
    DetectedEnvironment,
    KnownFolder,
    ManagerUpdate,
    Profile,
    Settings,
    UiLogLevel,
    UsageState,
} from "../bindings";

export const commandBindings = {
    ...generatedBindings,
    async launchGame(): Promise<CommandResult<boolean, AppError>> {
        try {
            const data = (await desktopShell().invoke("launch_game", {})) as boolean;
            return { status: "ok", data };
        } catch (e) {
            if (e instanceof Error) throw e;
            return { status: "error", error: e as AppError };
        }
    },
};
