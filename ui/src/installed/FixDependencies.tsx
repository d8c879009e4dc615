// The fix-dependencies block of one mod's details: the button, then what the fix did or could
// not do. The result belongs to the mod it was asked for; another mod shows none.

import type { DependencyFixReport } from "../bindings";

export interface FixDependenciesProps {
    running: boolean;
    busy: boolean;
    report: DependencyFixReport | null;
    onFix: () => void;
}

export function FixDependencies({ running, busy, report, onFix }: FixDependenciesProps) {
    return (
        <div className="fix-dependencies">
            <button type="button" className="button button--primary" disabled={busy || running} onClick={onFix}>
                {running ? "Fixing dependencies…" : "Fix dependencies"}
            </button>
            {report ? (
                <ul className="fix-dependencies__result">
                    {report.done.map((line) => (
                        <li key={`done:${line}`}>{line}</li>
                    ))}
                    {report.done.length === 0 && report.failures.length === 0 ? <li>Nothing to fix.</li> : null}
                    {report.failures.map((line) => (
                        <li key={`failed:${line}`} className="fix-dependencies__failure">
                            {line}
                        </li>
                    ))}
                </ul>
            ) : null}
        </div>
    );
}
