import { describe, expect, it } from "vitest";
import { focusReturnTarget } from "./focusReturn";

function build(html: string): HTMLElement {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    document.body.append(holder);
    return holder.firstElementChild as HTMLElement;
}

describe("focusReturnTarget", () => {
    it("is the trigger itself when it can hold focus", () => {
        const button = build("<button>Menu</button>");
        expect(focusReturnTarget(button)).toBe(button);
        const row = build("<div tabindex='-1'><button>Open</button></div>");
        expect(focusReturnTarget(row)).toBe(row);
    });

    it("is the first enabled button, else the first focusable element inside", () => {
        const card = build("<div><button disabled>a</button><a href='#x'>link</a><button>b</button></div>");
        expect(focusReturnTarget(card)?.textContent).toBe("b");
        const noButtons = build("<div><span>text</span><a href='#x'>link</a></div>");
        expect(focusReturnTarget(noButtons)?.textContent).toBe("link");
        expect(focusReturnTarget(build("<div><span>text</span></div>"))).toBeNull();
        expect(focusReturnTarget(null)).toBeNull();
    });
});
