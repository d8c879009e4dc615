// The page area: the current page's heading, then the state of the environment detection or the
// pages themselves. Every change of page starts at the top of the area, before it is painted.

import { useLayoutEffect, useRef } from "react";
import { errorMessage } from "../lib/errorMessage";
import type { DetectedEnvironment } from "./commands";
import type { FrameState } from "./frameState";
import type { PageComponents } from "./pageProps";
import { PageHost, type PageCallbacks } from "./PageHost";
import { PAGES } from "./pages";

export interface EnvironmentStatus {
    data: DetectedEnvironment | undefined;
    error: unknown;
    isPending: boolean;
}

export interface PageAreaProps {
    environment: EnvironmentStatus;
    frame: FrameState;
    pages: PageComponents;
    callbacks: PageCallbacks;
    inert: boolean;
}

function PageContent({ environment, frame, pages, callbacks }: Omit<PageAreaProps, "inert">) {
    if (environment.data) {
        return (
            <PageHost
                environment={environment.data}
                frame={frame}
                pages={pages}
                callbacks={callbacks}
            />
        );
    }
    if (environment.isPending) {
        return <p className="environment-state">Looking for Vintage Story…</p>;
    }
    return (
        <p className="environment-state environment-state--failed">
            Detection failed: {errorMessage(environment.error)}
        </p>
    );
}

export function PageArea(props: PageAreaProps) {
    const { frame, inert } = props;
    const area = useRef<HTMLElement | null>(null);
    // A new area starts at the top already; writing scrollTop would force a style and layout pass
    // inside the first commit, before the frame's first paint.
    const shownPage = useRef(frame.current);
    useLayoutEffect(() => {
        if (shownPage.current === frame.current) return;
        shownPage.current = frame.current;
        if (area.current) {
            area.current.scrollTop = 0;
        }
    }, [frame.current]);
    return (
        <main className="page-area" ref={area} inert={inert}>
            <div className="page-heading">
                <h1 className="page-heading__title">{PAGES[frame.current].title}</h1>
                {frame.current === "browse" ? (
                    <div id="browse-heading-info" className="page-heading__info" />
                ) : null}
            </div>
            <PageContent
                environment={props.environment}
                frame={frame}
                pages={props.pages}
                callbacks={props.callbacks}
            />
        </main>
    );
}
