// The crash screen: an error boundary around the frame. When drawing the window throws, the whole
// window shows what went wrong, a way to today's log and a reload, and the crash is written to the
// manager's log with the component stack and the error's details.

import { Component, type ErrorInfo, type ReactNode } from "react";
import { errorMessage } from "../lib/errorMessage";
import { commandBindings } from "./commands";
import { errorDetails, logToBackEnd, withDetails } from "./uiLog";

/** The log line of a crash. */
export function crashLogMessage(error: unknown, componentStack: string | null | undefined): string {
    const text = `The window crashed: ${errorMessage(error)}\nComponents:${componentStack ?? ""}`;
    return withDetails(text, errorDetails(error));
}

interface CrashScreenState {
    crashed: boolean;
    error: unknown;
}

export class CrashScreen extends Component<{ children: ReactNode }, CrashScreenState> {
    state: CrashScreenState = { crashed: false, error: null };

    static getDerivedStateFromError(error: unknown): CrashScreenState {
        return { crashed: true, error };
    }

    componentDidCatch(error: unknown, info: ErrorInfo): void {
        logToBackEnd("error", crashLogMessage(error, info.componentStack));
    }

    render(): ReactNode {
        return this.state.crashed ? <CrashView error={this.state.error} /> : this.props.children;
    }
}

function CrashView({ error }: { error: unknown }) {
    const openLog = () => {
        // Nothing else is drawn now that could show a failure; the log stays where it is.
        commandBindings.openKnownFolder("appLogFile").catch(() => {});
    };
    return (
        <main className="crash-screen" role="alert">
            <h1>Something went wrong</h1>
            <p className="crash-screen__message">{errorMessage(error)}</p>
            <p>The details were written to the log. Please attach it if you report this.</p>
            <div className="crash-screen__actions">
                <button type="button" className="button" onClick={openLog}>
                    Open today's log
                </button>
                <button
                    type="button"
                    className="button button--primary"
                    onClick={() => window.location.reload()}
                >
                    Reload
                </button>
            </div>
        </main>
    );
}
