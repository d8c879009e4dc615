// Contrast between two colours as the web's accessibility guidelines measure it (relative
// luminance of sRGB, ratios from 1 to 21), for the CSS colour texts a palette holds: #rgb,
// #rrggbb (with or without alpha, which is ignored), rgb() and rgba(); any other form is read as
// the page's browser resolves it.

export interface Rgb {
    r: number;
    g: number;
    b: number;
}

const HEX = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const RGB = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)\s*(?:[,/]\s*[\d.]+%?\s*)?\)$/i;

export function parseColour(text: string): Rgb | null {
    const value = text.trim();
    const hex = HEX.exec(value)?.[1];
    if (hex) {
        const digits = hex.length <= 4 ? [...hex.slice(0, 3)].map((digit) => digit + digit) : [hex.slice(0, 2), hex.slice(2, 4), hex.slice(4, 6)];
        const [r, g, b] = digits.map((pair) => Number.parseInt(pair, 16)) as [number, number, number];
        return { r, g, b };
    }
    const rgb = RGB.exec(value);
    if (!rgb) return null;
    const [r, g, b] = rgb.slice(1, 4).map((part) => Math.min(255, Number(part))) as [number, number, number];
    return [r, g, b].every(Number.isFinite) ? { r, g, b } : null;
}

function luminance({ r, g, b }: Rgb): number {
    const linear = (channel: number) => {
        const value = channel / 255;
        return value <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

export function contrastRatio(a: Rgb, b: Rgb): number {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x) as [number, number];
    return (light + 0.05) / (dark + 0.05);
}

/** Any CSS colour text as the browser resolves it (it reports rgb()), or none when it can't. */
export function resolveColour(text: string): Rgb | null {
    const direct = parseColour(text);
    if (direct || typeof document === "undefined" || !document.body) return direct;
    const probe = document.createElement("span");
    probe.style.color = text;
    if (!probe.style.color) return null;
    document.body.append(probe);
    const resolved = getComputedStyle(probe).color;
    probe.remove();
    return parseColour(resolved);
}
