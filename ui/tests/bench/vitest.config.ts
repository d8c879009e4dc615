// The page benchmarks: Vitest in Node driving Debian's chromium against `tovrin-devtool serve`,
// one file at a time. They measure and print; nothing in them fails on a figure.
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

export default defineConfig({
    root: fileURLToPath(new URL("../..", import.meta.url)),
    test: {
        environment: "node",
        include: ["tests/bench/**/*.bench-page.ts"],
        fileParallelism: false,
        testTimeout: 900_000,
        hookTimeout: 300_000,
    },
});
