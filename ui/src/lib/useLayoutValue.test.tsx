import { act, Activity } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { render, rerender } from "../test/render";
import { useLayoutValue } from "./useLayoutValue";

afterEach(() => window.localStorage.clear());

let setFirst: (value: boolean) => void = () => undefined;

function Holder({ label, exposeSetter }: { label: string; exposeSetter?: boolean }) {
    const [collapsed, setCollapsed] = useLayoutValue("sidebar", false);
    if (exposeSetter) {
        setFirst = setCollapsed;
    }
    return <span data-testid={label}>{String(collapsed)}</span>;
}

describe("useLayoutValue", () => {
    it("keeps two holders of the same name alike", () => {
        render(
            <>
                <Holder label="one" exposeSetter />
                <Holder label="two" />
            </>,
        );
        act(() => setFirst(true));
        expect(document.querySelector("[data-testid='two']")?.textContent).toBe("true");
        expect(window.localStorage.getItem("tovrin-layout:sidebar")).toBe("true");
    });

    it("takes a change announced while its page was hidden once the page is shown", () => {
        const tree = (mode: "visible" | "hidden") => (
            <>
                <Activity mode={mode}>
                    <Holder label="hidden" />
                </Activity>
                <Holder label="one" exposeSetter />
            </>
        );
        const container = render(tree("visible"));
        rerender(container, tree("hidden"));
        act(() => setFirst(true));
        rerender(container, tree("visible"));
        expect(document.querySelector("[data-testid='hidden']")?.textContent).toBe("true");
    });

    it("reads a stored value of the wrong type as the default", () => {
        window.localStorage.setItem("tovrin-layout:sidebar", '"yes"');
        render(<Holder label="one" />);
        expect(document.querySelector("[data-testid='one']")?.textContent).toBe("false");
    });
});
