// The page as `tovrin-devtool serve` hands it to a browser: the embedded front end's files, with
// their content types, and the entry page with the test shim in it.
//
// Paths map to files as in the window: "/" is "/index.html", a file's own path is that file, and
// a path whose last part has no extension is a route of the page, answered with the entry page.
//
// The entry page gets the shim (serve_shim.h) as an inline script, the first element of its head,
// allowed by a nonce fresh for each response. The policy sent with it is the product's content
// security policy with two test-only differences, both needed because the page now comes over
// HTTP from 127.0.0.1 instead of the window's own scheme: "script-src" also allows the shim's
// nonce (beside the hashes of the page's own inline scripts, which the window allows too), and
// "connect-src" also allows 'self', the server's own origin, where the shim's calls and event
// stream go (the product policy names only the window's call channel). Everything else stays as
// the window sends it, so a page that breaks the product policy breaks here too.
//
// Pure functions; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/config/embedded_files.h"

namespace tovrin::devtool {

// The file that `path` names; null when none.
const app::EmbeddedFile* served_page_file(const app::EmbeddedFiles& files, std::string_view path);

// True for the entry page and any other HTML document: they get the shim and the policy.
bool is_page_document(const app::EmbeddedFile& file);

// `html` with `<script nonce="NONCE">SCRIPT</script>` right after its head's start tag (at the
// very start when it has no head). `script` must not contain "</script".
std::string with_shim(std::string_view html, std::string_view script, std::string_view nonce);

// The policy sent with a document whose inline scripts have these hashes and whose shim has
// this nonce.
std::string serve_page_policy(std::span<const std::string_view> inline_script_hashes,
                              std::string_view nonce);

}  // namespace tovrin::devtool
