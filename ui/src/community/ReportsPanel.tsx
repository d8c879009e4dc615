// The "Player reports" section of one installed mod's details: how the players rate this version
// (score, stacked bar, legend, the problem comments) and the player's own report, sent with
// `submit_mod_report`. It shows only once the cloud status says the manager is online; its
// voting state belongs to one mod version and starts over for another. Comments of other
// players are drawn as text only.

import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useState } from "react";
import type { CloudStatus, VoteSummary } from "../bindings";
import { commandBindings, unwrapResult } from "../bindings";
import { cacheEffects } from "../app/queryCache";
import { environmentQuery } from "../app/shellQueries";
import { ReportFace } from "../controls/ReportFace";
import { errorMessage } from "../lib/errorMessage";
import { isProblemOption, REPORT_OPTIONS, reportOptionLabel, type VoteOption } from "../lib/reportOptions";
import { toast } from "../lib/toast";
import { cloudStatusQuery, modReportsQuery } from "./cloudQueries";
import { barLabel, commentPlaceholder, legendLabel, reportCounts, reportFigures, THANKS_MS, worksLine } from "./reportSummary";
import "./community.css";

export interface ReportsPanelProps {
    modId: string;
    version: string;
}

export function ReportsPanel({ modId, version }: ReportsPanelProps) {
    const environment = useQuery(environmentQuery());
    const offlineMode = environment.data?.settings.offlineMode ?? true;
    const status = useQuery(cloudStatusQuery(offlineMode));
    if (offlineMode || !status.data || status.data.offline) return null;
    return (
        <section className="details-section reports-panel" aria-label="Player reports">
            <div className="details-section__head">
                <h3>Player reports</h3>
                <span className="reports-panel__version">for v{version}</span>
            </div>
            <ReportsBody key={`${modId.toLowerCase()}|${version}`} modId={modId} version={version} status={status.data} />
        </section>
    );
}

function ReportsBody({ modId, version, status }: ReportsPanelProps & { status: CloudStatus }) {
    const reports = useQuery(modReportsQuery(modId, version, status));
    if (reports.isPending) return <p className="reports-panel__note">Loading…</p>;
    if (reports.isError) return <p className="reports-panel__failure">{errorMessage(reports.error)}</p>;
    const summary = reports.data;
    return (
        <>
            <ReportFiguresView summary={summary} />
            {status.legacyIdentity ? (
                <p className="reports-panel__note">Move your account to send reports.</p>
            ) : status.signInProblem ? null : (
                <Voting modId={modId} version={version} summary={summary} />
            )}
        </>
    );
}

function ReportFiguresView({ summary }: { summary: VoteSummary }) {
    const figures = reportFigures(reportCounts(summary));
    if (!figures) return <p className="reports-panel__note">No reports yet.</p>;
    return (
        <div className="reports-figures">
            <p className="reports-score">
                <strong className={`reports-score__value reports-tone--${figures.tone}`}>{figures.score}%</strong>{" "}
                <span>{worksLine(figures.total)}</span>
            </p>
            <div className="reports-bar" role="img" aria-label={barLabel(figures.works, figures.total)}>
                {figures.counts.map((entry) => (
                    <span
                        key={entry.option}
                        className={`reports-bar__part reports-option--${entry.option}`}
                        style={{ flexGrow: entry.count }}
                        title={`${entry.label}: ${entry.count}`}
                    />
                ))}
            </div>
            <ul className="reports-legend" aria-label={legendLabel(figures.total)}>
                {figures.counts.map((entry) => (
                    <li key={entry.option}>
                        <span className={`reports-legend__swatch reports-option--${entry.option}`} aria-hidden="true" />
                        {entry.label} <span className="reports-legend__count">{entry.count}</span>
                    </li>
                ))}
            </ul>
            {summary.problemComments.length > 0 ? (
                <details className="reports-comments">
                    <summary>
                        What goes wrong <span className="reports-comments__count">{summary.problemComments.length}</span>
                    </summary>
                    <ul>
                        {summary.problemComments.map((comment, index) => (
                            <li key={index}>{comment}</li>
                        ))}
                    </ul>
                </details>
            ) : null}
        </div>
    );
}

interface SendRequest {
    option: VoteOption | null;
    comment: string | null;
}

type Thanks = "sent" | "removed" | null;

function Voting({ modId, version, summary }: ReportsPanelProps & { summary: VoteSummary }) {
    const client = useQueryClient();
    const [boxOption, setBoxOption] = useState<VoteOption | null>(null);
    const [text, setText] = useState("");
    const [thanks, setThanks] = useState<Thanks>(null);
    const myVote = summary.myVote;

    useEffect(() => {
        if (thanks === null) return;
        const timer = setTimeout(() => setThanks(null), THANKS_MS);
        return () => clearTimeout(timer);
    }, [thanks]);

    const send = useMutation({
        mutationFn: (request: SendRequest) =>
            unwrapResult(commandBindings.submitModReport({ modId, version, option: request.option, comment: request.comment })),
        onSuccess: (reply, request) => {
            cacheEffects.modReportSubmitted(client, modId, version, reply);
            setBoxOption(null);
            setText("");
            setThanks(request.option === null ? "removed" : "sent");
        },
        onError: (failure) => toast.error(errorMessage(failure)),
    });
    const sending = send.isPending;

    const choose = (option: VoteOption) => {
        if (sending) return;
        if (isProblemOption(option)) {
            if (option === myVote) setText(summary.myComment ?? "");
            else if (boxOption === null) setText("");
            setBoxOption(option);
            return;
        }
        setBoxOption(null);
        setText("");
        if (option !== myVote) send.mutate({ option, comment: null });
    };

    // The answer being sent counts as the pending choice until its reply is in.
    const pressed = sending ? (send.variables?.option ?? null) : (boxOption ?? myVote);
    return (
        <div className="reports-voting">
            <p className="reports-voting__line" aria-live="polite">
                {thanks === "sent" ? (
                    "Thanks! Your report is in."
                ) : thanks === "removed" ? (
                    "Your report was removed."
                ) : myVote ? (
                    <>
                        You said {reportOptionLabel(myVote)}.{" "}
                        <button
                            type="button"
                            className="link-button"
                            disabled={sending}
                            onClick={() => send.mutate({ option: null, comment: null })}
                        >
                            Remove
                        </button>
                    </>
                ) : (
                    "How does it work for you?"
                )}
            </p>
            <div className="reports-choices" role="group" aria-label="Your report">
                {REPORT_OPTIONS.map((option) => (
                    <button
                        key={option.value}
                        type="button"
                        className={`report-choice reports-option-text--${option.value}`}
                        aria-pressed={pressed === option.value}
                        title={option.label}
                        disabled={sending && pressed !== option.value}
                        onClick={() => choose(option.value)}
                    >
                        <ReportFace face={option.face} />
                        <span>{option.shortLabel}</span>
                    </button>
                ))}
            </div>
            {boxOption ? (
                <div className="reports-comment-box">
                    <textarea
                        rows={2}
                        value={text}
                        placeholder={commentPlaceholder(boxOption)}
                        aria-label={commentPlaceholder(boxOption)}
                        onChange={(event) => setText(event.target.value)}
                    />
                    <div className="reports-comment-box__actions">
                        <button
                            type="button"
                            className="button"
                            onClick={() => {
                                setBoxOption(null);
                                setText("");
                            }}
                        >
                            Cancel
                        </button>
                        <button
                            type="button"
                            className="button button--primary"
                            disabled={text.trim() === "" || sending}
                            onClick={() => send.mutate({ option: boxOption, comment: text })}
                        >
                            {boxOption === myVote ? "Update report" : "Send report"}
                        </button>
                    </div>
                </div>
            ) : null}
        </div>
    );
}
