import { afterEach, describe, expect, it } from "vitest";
import { readLayoutValue } from "../lib/layoutValues";
import { fire, render } from "../test/render";
import { SplitWorkspace } from "./SplitWorkspace";

afterEach(() => window.localStorage.clear());

const key = (target: Element, name: string) =>
    fire(target, new KeyboardEvent("keydown", { key: name, bubbles: true, cancelable: true }));

describe("SplitWorkspace", () => {
    it("labels its divider and moves it with the keys, towards the pane growing it", () => {
        render(<SplitWorkspace name="installed-mods" main={<p>list</p>} pane={<p>details</p>} />);
        const divider = document.querySelector("[role='separator']")!;
        expect(divider.getAttribute("aria-label")).toBe("Resize details pane");
        expect(divider.getAttribute("title")).toBe("Drag to resize. Double-click to reset.");
        // Until the workspace's width is known the default is also the maximum.
        expect(divider.getAttribute("aria-valuenow")).toBe("320");
        key(divider, "ArrowRight");
        expect(readLayoutValue("installed-mods", 0)).toBe(304);
        key(divider, "Home");
        expect(readLayoutValue("installed-mods", 0)).toBe(260);
        fire(divider, new MouseEvent("dblclick", { bubbles: true }));
        expect(readLayoutValue("installed-mods", 0)).toBe(320);
    });

    it("reads a stored 320 on a wide pane as automatic and names a left divider after the file list", () => {
        window.localStorage.setItem("tovrin-layout:modlists", "320");
        render(<SplitWorkspace name="modlists" wide main={<p>cards</p>} pane={<p>details</p>} />);
        expect(document.querySelector("[role='separator']")!.getAttribute("aria-valuenow")).toBe("440");
        document.body.innerHTML = "";
        render(<SplitWorkspace name="config-files" side="left" main={<p>editor</p>} pane={<p>files</p>} />);
        expect(document.querySelector("[role='separator']")!.getAttribute("aria-label")).toBe("Resize config file list");
    });
});
