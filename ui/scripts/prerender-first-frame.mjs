// Writes the frame drawn ahead of time into the built page (dist/index.html) and puts the style
// sheet before the entry script: loads src/app/firstFrame.tsx through Vite (so it is compiled as
// the page is), renders the frame and places it. Run by `npm run build` after `vite build`; any
// failure fails the build.
import { readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";

const uiFolder = fileURLToPath(new URL("..", import.meta.url));
const page = fileURLToPath(new URL("../dist/index.html", import.meta.url));

const vite = await createServer({
    root: uiFolder,
    logLevel: "error",
    appType: "custom",
    server: { middlewareMode: true, hmr: false, watch: null },
});
try {
    const { renderFirstFrame, placeFirstFrame, styleSheetFirst } = await vite.ssrLoadModule("/src/app/firstFrame.tsx");
    const html = styleSheetFirst(readFileSync(page, "utf8"));
    writeFileSync(page, placeFirstFrame(html, renderFirstFrame()));
} finally {
    await vite.close();
}
