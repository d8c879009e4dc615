// The end-to-end tests: Vitest in Node, driving Debian's chromium through playwright-core against
// `tovrin-devtool serve`. One file at a time, since each starts a server and a browser; the
// generous limits only keep a broken run from hanging, nothing is measured (a poll waits for the
// back end's files and events, which a loaded machine can take seconds to write).
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

export default defineConfig({
    root: fileURLToPath(new URL("../..", import.meta.url)),
    test: {
        environment: "node",
        include: ["tests/e2e/**/*.spec.ts"],
        fileParallelism: false,
        testTimeout: 120_000,
        hookTimeout: 120_000,
        expect: { poll: { timeout: 15_000 } },
    },
});
