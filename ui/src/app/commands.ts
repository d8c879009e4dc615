// The commands the application shell calls: the generated bindings (../bindings.ts), passed on as
// they are.

export { commandBindings, unwrapResult } from "../bindings";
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
