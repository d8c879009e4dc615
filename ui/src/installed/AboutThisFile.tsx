// The "About this file" section of one mod's details.

import type { InstalledMod } from "../bindings";
import { dependencyLabel } from "./dependencyText";
import { sideLabel } from "./modStatus";

export function AboutThisFile({ mod }: { mod: InstalledMod }) {
    const missing = new Set(mod.missingDependencies.map((dependency) => dependency.modId.toLowerCase()));
    return (
        <section className="details-section about-file" aria-label="About this file">
            <h3>About this file</h3>
            <dl>
                <dt>Mod ID</dt>
                <dd>{mod.modId || "—"}</dd>
                {mod.side ? (
                    <>
                        <dt>Runs on</dt>
                        <dd>{sideLabel(mod.side)}</dd>
                    </>
                ) : null}
                {mod.dependencies.length > 0 ? (
                    <>
                        <dt>Needs</dt>
                        <dd>
                            <ul className="about-file__needs">
                                {mod.dependencies.map((dependency) => {
                                    const isMissing = missing.has(dependency.modId.toLowerCase());
                                    return (
                                        <li key={dependency.modId} className={isMissing ? "about-file__missing" : undefined}>
                                            <span aria-hidden="true">{isMissing ? "✕" : "✓"}</span> {dependencyLabel(dependency)}
                                            {isMissing ? <span className="visually-hidden"> (missing)</span> : null}
                                        </li>
                                    );
                                })}
                            </ul>
                        </dd>
                    </>
                ) : null}
                <dt>File</dt>
                <dd className="about-file__path">{mod.sourcePath}</dd>
                {mod.duplicates.length > 0 ? (
                    <>
                        <dt>Other copies</dt>
                        <dd>
                            {mod.duplicates.map((path) => (
                                <div key={path} className="about-file__path">
                                    {path}
                                </div>
                            ))}
                        </dd>
                    </>
                ) : null}
            </dl>
        </section>
    );
}
