// The mod window over the browser for one catalogue entry: hero with screenshots, head, install
// with the release choice, favourite, links, notes and the sanitised description. It is a modal
// dialog (focus kept inside, the page behind inert, focus back to the card on close); Escape or a
// press on the backdrop closes it. Its state (the chosen release, the shown screenshot, the
// viewer, the install and its progress) starts afresh for every mod it is given; while open it
// listens to the install's progress and to the arrow keys. A screenshot that does not load as a
// picture (the Mod DB also lists files that are not pictures) gives way to the card's picture.

import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import type { BrowseEntry, ModDbDetails, ModDbScreenshot } from "../bindings";
import { eventBindings } from "../bindings";
import { Icon } from "../controls/Icon";
import { ModalDialog } from "../controls/ModalDialog";
import { moddbDetailsQuery } from "../installed/modQueries";
import { errorMessage } from "../lib/errorMessage";
import { formatDate } from "../lib/formatDates";
import { formatCount } from "../lib/formatNumbers";
import { updateProgressLabel } from "../lib/updateProgressLabel";
import { useEventWhileActive } from "../lib/useEventWhileActive";
import { openLink, useInstallMod } from "./browseQueries";
import { CardPicture } from "./CardPicture";
import { DescriptionBody } from "./DescriptionBody";
import { defaultRelease, extraLinks, pageLink, releaseNotes, sideText, targetRelease } from "./modWindowModel";
import { ScreenshotViewer } from "./ScreenshotViewer";

export interface ModWindowProps {
    entry: BrowseEntry;
    offlineMode: boolean;
    picture: string | null;
    favouriteBusy: boolean;
    onToggleFavourite: () => void;
    onClose: () => void;
    /** The card to give focus back to when the window closes. */
    returnFocus?: () => HTMLElement | null;
}

const NO_SCREENSHOTS: readonly ModDbScreenshot[] = [];

/** The arrow keys move the screenshots unless they are typed into a field or a choice list. */
function takesArrowKeys(target: EventTarget | null): boolean {
    return target instanceof Element && target.matches("input, select, textarea");
}

export function ModWindow(props: ModWindowProps) {
    // Another mod starts the window's state afresh.
    return <ModWindowFor key={props.entry.modId} {...props} />;
}

function ModWindowFor(props: ModWindowProps) {
    const { entry, offlineMode, picture, favouriteBusy, onToggleFavourite, onClose } = props;
    const details = useQuery(moddbDetailsQuery(entry.modId));
    const info = details.data?.info ?? null;
    const [chosen, setChosen] = useState("");
    const [shown, setShown] = useState(0);
    const [viewer, setViewer] = useState<number | null>(null);
    const [progress, setProgress] = useState<string | null>(null);
    const [failedShots, setFailedShots] = useState<ReadonlySet<string>>(() => new Set());
    const install = useInstallMod();

    const screenshots = offlineMode ? NO_SCREENSHOTS : (info?.screenshots ?? NO_SCREENSHOTS);
    const count = screenshots.length;
    const index = count > 0 ? Math.min(shown, count - 1) : 0;
    const step = (by: number) => setShown((index + by + count) % count);
    const target = targetRelease(info, chosen);
    const fallback = defaultRelease(info);
    const page = pageLink(info, entry);

    useEventWhileActive(eventBindings.updateProgress, (event) => {
        if (event.key === `install:${entry.modId}`) {
            const label = updateProgressLabel(event);
            if (label) setProgress(label);
        }
    });

    // Escape is the dialog's; the full-size viewer takes its keys before these.
    const keys = useRef({ step, count });
    keys.current = { step, count };
    useEffect(() => {
        const onKey = (event: KeyboardEvent) => {
            const { step: move, count: shots } = keys.current;
            if ((event.key !== "ArrowRight" && event.key !== "ArrowLeft") || shots <= 1 || takesArrowKeys(event.target)) return;
            move(event.key === "ArrowRight" ? 1 : -1);
            event.preventDefault();
        };
        window.addEventListener("keydown", onKey);
        return () => window.removeEventListener("keydown", onKey);
    }, []);

    const installed = install.isSuccess;
    const installText = install.isPending
        ? (progress ?? "Installing…")
        : installed
          ? "Installed"
          : target
            ? `Install ${target.version}`
            : "Install";

    const shot = count > 0 ? screenshots[index]! : null;
    // The viewer opens from the hero's button and gives focus back to it when it closes.
    const heroButton = useRef<HTMLButtonElement | null>(null);
    const closeViewer = () => {
        setViewer(null);
        requestAnimationFrame(() => heroButton.current?.focus());
    };
    const shotFailed = (url: string) => setFailedShots((failed) => new Set(failed).add(url));

    return (
        <ModalDialog
            label={entry.name}
            className="mod-window"
            focusBox
            onClose={onClose}
            onBackdropPress={onClose}
            returnFocus={props.returnFocus}
        >
            <div className="mod-window__hero">
                {shot && !failedShots.has(shot.url) ? (
                    <>
                        <img className="mod-window__hero-blur" src={shot.url} alt="" aria-hidden="true" draggable={false} />
                        <button
                            ref={heroButton}
                            type="button"
                            className="mod-window__hero-open"
                            title="View full size"
                            onClick={() => setViewer(index)}
                        >
                            <img
                                className="mod-window__hero-picture mod-window__hero-picture--screenshot"
                                src={shot.url}
                                alt={`Screenshot ${index + 1} of ${count}`}
                                draggable={false}
                                onError={() => shotFailed(shot.url)}
                            />
                        </button>
                    </>
                ) : (
                    <CardHero picture={picture} name={entry.name} />
                )}
                {count > 1 ? (
                    <div className="mod-window__hero-steps">
                        <button type="button" className="button" aria-label="Previous screenshot" onClick={() => step(-1)}>
                            <Icon name="chevronLeft" />
                        </button>
                        <span>{`${index + 1} / ${count}`}</span>
                        <button type="button" className="button" aria-label="Next screenshot" onClick={() => step(1)}>
                            <Icon name="chevronRight" />
                        </button>
                    </div>
                ) : null}
                <button type="button" className="button mod-window__close" aria-label="Close" title="Close (Esc)" onClick={onClose}>
                    <Icon name="close" />
                </button>
            </div>
            <div className="mod-window__head">
                <h2 className="mod-window__name">{entry.name}</h2>
                <p className="mod-window__byline">
                    {entry.author ? (
                        <>
                            by <b>{entry.author}</b>
                        </>
                    ) : (
                        "Unknown author"
                    )}
                    {sideText(entry.side) ? ` · ${sideText(entry.side)}` : ""}
                    {entry.lastReleasedMs ? ` · updated ${formatDate(entry.lastReleasedMs)}` : ""}
                </p>
                <div className="mod-window__tags">
                    {entry.tags.filter(Boolean).map((tag) => (
                        <span key={tag} className="badge">
                            {tag}
                        </span>
                    ))}
                </div>
                <div className="mod-window__counts">
                    <span title={`${entry.downloads.toLocaleString()} downloads`}>
                        <Icon name="download" size={14} /> {formatCount(entry.downloads)}
                    </span>
                    <span title={`${entry.follows.toLocaleString()} follows`}>
                        <span aria-label="Follows">♥</span> {formatCount(entry.follows)}
                    </span>
                    <span title={`${entry.comments.toLocaleString()} comments`}>
                        <Icon name="comment" size={14} /> {formatCount(entry.comments)}
                    </span>
                </div>
            </div>
            <div className="mod-window__actions">
                {entry.installed ? (
                    <span className="badge badge--installed">Installed</span>
                ) : (
                    <>
                        <button
                            type="button"
                            className="button button--primary"
                            disabled={!target || install.isPending || installed}
                            title={target && !target.compatible ? "Not tagged for your game version" : undefined}
                            onClick={() => {
                                if (!target) return;
                                setProgress(null);
                                install.mutate({ modId: entry.modId, version: target.version });
                            }}
                        >
                            {installText}
                        </button>
                        {info && info.releases.length > 1 ? (
                            <label className="mod-window__version">
                                <span className="visually-hidden">Version</span>
                                <select aria-label="Version" value={chosen} onChange={(event) => setChosen(event.target.value)}>
                                    <option value="">
                                        {fallback ? `Newest for your game (${fallback.version})` : "Choose a version"}
                                    </option>
                                    {info.releases.map((release) => (
                                        <option key={release.version} value={release.version}>
                                            {release.compatible ? release.version : `${release.version} (other game version)`}
                                        </option>
                                    ))}
                                </select>
                            </label>
                        ) : null}
                    </>
                )}
                <button
                    type="button"
                    className="button"
                    aria-pressed={entry.favourite}
                    disabled={favouriteBusy}
                    onClick={onToggleFavourite}
                >
                    <Icon name="star" filled={entry.favourite} /> Favourite
                </button>
                {page ? (
                    <button type="button" className="button" onClick={() => void openLink(page)}>
                        <Icon name="external" /> Open in web browser
                    </button>
                ) : null}
            </div>
            <div className="mod-window__notes">
                {releaseNotes(entry.installed, info, chosen).map((note) => (
                    <p key={note.text} className={note.warning ? "mod-window__note--warning" : undefined}>
                        {note.text}
                    </p>
                ))}
                {extraLinks(info).map((link) => (
                    <button key={link.label} type="button" className="link-button" onClick={() => void openLink(link.url)}>
                        {link.label}
                    </button>
                ))}
            </div>
            <div className="mod-window__body">
                <Body entry={entry} offlineMode={offlineMode} details={details} />
                {target?.changelog ? (
                    <details className="mod-window__changes">
                        <summary>{`Changes in ${target.version}`}</summary>
                        <pre>{target.changelog}</pre>
                    </details>
                ) : null}
            </div>
            {viewer !== null && count > 0 ? (
                <ScreenshotViewer
                    modName={entry.name}
                    screenshots={screenshots}
                    index={Math.min(viewer, count - 1)}
                    failed={failedShots}
                    onFailed={shotFailed}
                    onIndex={(next) => {
                        setViewer(next);
                        setShown(next);
                    }}
                    onClose={closeViewer}
                />
            ) : null}
        </ModalDialog>
    );
}

/** The hero without a loadable screenshot: the card's picture, or the name's first letter. */
function CardHero({ picture, name }: { picture: string | null; name: string }) {
    const [blurFailed, setBlurFailed] = useState(false);
    if (!picture) {
        return (
            <span className="mod-window__hero-letter" aria-hidden="true">
                {name.charAt(0).toUpperCase()}
            </span>
        );
    }
    return (
        <>
            {blurFailed ? null : (
                <img
                    className="mod-window__hero-blur"
                    src={picture}
                    alt=""
                    aria-hidden="true"
                    draggable={false}
                    onError={() => setBlurFailed(true)}
                />
            )}
            <CardPicture src={picture} name={name} className="mod-window__hero-picture" />
        </>
    );
}

interface BodyProps {
    entry: BrowseEntry;
    offlineMode: boolean;
    details: UseQueryResult<ModDbDetails>;
}

function Body({ entry, offlineMode, details }: BodyProps) {
    if (details.isPending) return <p>Loading description…</p>;
    if (details.isError) return <p className="mod-window__failure">{errorMessage(details.error)}</p>;
    const data = details.data;
    if (!data.info) {
        return <p>{data.error || (offlineMode ? "Not available in offline mode." : "This mod has no downloadable releases.")}</p>;
    }
    if (data.descriptionHtml) return <DescriptionBody html={data.descriptionHtml} />;
    return <p>{entry.summary || "No description."}</p>;
}
