import { describe, expect, it, vi } from "vitest";
import { fire, render } from "../test/render";
import { RowSizeSelector } from "./RowSizeSelector";
import { ToggleSwitch } from "./ToggleSwitch";

const click = (target: Element) => fire(target, new MouseEvent("click", { bubbles: true }));

describe("ToggleSwitch", () => {
    it("calls the click hook first, then asks for the opposite state", () => {
        const calls: string[] = [];
        const onRowClick = vi.fn();
        render(
            <div onClick={onRowClick}>
                <ToggleSwitch
                    label="Active"
                    checked
                    onClick={(event) => {
                        calls.push("hook");
                        event.stopPropagation();
                    }}
                    onChange={(next) => calls.push(`change ${next}`)}
                />
            </div>,
        );
        const button = document.querySelector("[role='switch']")!;
        expect(button.getAttribute("aria-checked")).toBe("true");
        expect(button.getAttribute("aria-label")).toBe("Active");
        click(button);
        expect(calls).toEqual(["hook", "change false"]);
        expect(onRowClick).not.toHaveBeenCalled();
    });
});

describe("RowSizeSelector", () => {
    it("shows a letter per size with its tooltip and presses the current one", () => {
        const onChange = vi.fn();
        render(<RowSizeSelector value="medium" onChange={onChange} />);
        expect(document.querySelector("[role='group']")?.getAttribute("aria-label")).toBe("Row size");
        const buttons = [...document.querySelectorAll("button")];
        expect(buttons.map((button) => [button.textContent, button.title, button.getAttribute("aria-pressed")])).toEqual([
            ["S", "Small rows", "false"],
            ["M", "Medium rows", "true"],
            ["L", "Large rows", "false"],
        ]);
        click(buttons[2]!);
        expect(onChange).toHaveBeenCalledWith("large");
    });
});
