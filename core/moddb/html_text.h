// Text out of the Mod DB's HTML: character references decoded, and a release's HTML changelog
// turned into plain text with paragraphs, line breaks and bulleted lists. Pure functions; any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovrin::moddb {

// `text` with the character references it holds decoded: fifteen names (lt, gt, amp, quot, apos,
// nbsp, copy, rarr, ndash, mdash, lsquo, rsquo, ldquo, rdquo, hellip; case counts) and decimal or
// hexadecimal numbers of valid scalar values, each closed by ";". Anything else stays as written.
std::string decode_html_entities(std::string_view text);

// The plain text of an HTML changelog, or nothing when no text is left. Comments, style and
// script elements are dropped; br, p, div, headings, lists and list items give line breaks,
// paragraphs and bullets; every other tag is dropped without effect.
std::optional<std::string> html_to_text(std::string_view html);

}  // namespace tovrin::moddb
