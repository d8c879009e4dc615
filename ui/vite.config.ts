// Builds the page into dist/: index.html, the entry script (the frame, the theme and the first
// page), one chunk per page and big dialog loaded when first shown, and one style sheet, with
// nothing inline, so the window's content policy (scripts and styles from the page's own origin)
// holds.
import { defineConfig } from "vitest/config";

export default defineConfig({
    base: "/",
    build: {
        outDir: "dist",
        emptyOutDir: true,
        cssCodeSplit: false,
        // The preload polyfill is an inline script; the web views we run in support module preload.
        modulePreload: { polyfill: false },
        assetsInlineLimit: 0,
        rolldownOptions: {
            // React Query marks its modules "use client" for server-rendering bundlers; a page
            // bundle has no server part, so the notice that the marks are dropped says nothing.
            onwarn(warning, warn) {
                if (warning.code !== "MODULE_LEVEL_DIRECTIVE") {
                    warn(warning);
                }
            },
        },
    },
    test: {
        environment: "happy-dom",
        include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
        restoreMocks: true,
        setupFiles: ["src/test/setup.ts"],
    },
});
