import { describe, expect, it } from "vitest";
import type { ConfigDocument } from "../bindings";
import { changesText, editorStateFor, switchView, textToSave } from "./editorState";

const documentOf = (text: string, fields: Partial<ConfigDocument> = {}): ConfigDocument => ({
    relativePath: "a.json",
    format: "json",
    text,
    tree: text,
    parseError: null,
    ...fields,
});

describe("the config editor's state", () => {
    it("keeps the file's number texts although the back end's tree has lost them", () => {
        const document = documentOf('{"b": 1.50, "a": 2e3}\n', { tree: '{"b":1.5,"a":2000.0}' });
        expect(textToSave(editorStateFor(document))).toBe('{\n  "b": 1.50,\n  "a": 2e3\n}');
    });

    it("opens YAML and documents without a tree as text", () => {
        expect(editorStateFor(documentOf("a: 1", { format: "yaml", tree: null })).view).toBe("text");
        expect(editorStateFor(documentOf("{", { tree: null, parseError: "bad" })).view).toBe("text");
        expect(editorStateFor(documentOf("{}")).view).toBe("fields");
    });

    it("refuses to show text that doesn't read as fields, with the reader's error", () => {
        const document = documentOf('{"a": 1}');
        const asText = switchView(editorStateFor(document), document, "text");
        if (!asText.ok) throw new Error(asText.error);
        const edited = { ...asText.state, text: '{"a" 1}' };
        expect(changesText(edited, document)).toBe("Unsaved changes");
        expect(switchView(edited, document, "fields")).toEqual({
            ok: false,
            error: "The text isn't valid JSON yet, so it can't be shown as fields. Expected : at position 5.",
        });
    });
});
