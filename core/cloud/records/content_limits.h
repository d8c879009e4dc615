// The bounds of an online modlist's content: what publishing refuses to send, and what a list
// read from the store may not exceed to be shown or copied (a record past them was not written by
// this manager and would cost the page and every later listing out of proportion).
//
// Pure functions over JSON values (a Document's or a tree's); any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/json/document.h"

namespace tovrin::cloud {

inline constexpr std::size_t most_online_mods = 9999;

// The first breach of the limits of a content, as its message; none when it passes. Lengths are
// counted in characters, and only text values are measured.
std::optional<std::string> content_limit_breach(json::Value content);

// The first text of a content to publish that the store's rules refuse for its characters, as
// its message: a control character in a text (line breaks and tabs pass in the description), or
// a mod id or version beyond the characters real ones use. Checked before anything is sent, so
// that the player hears which text to change rather than a refusal.
std::optional<std::string> content_character_breach(json::Value content);

// Whether a content read from the store stays within the limits; a content that is no object
// has nothing to measure and passes.
inline bool within_online_limits(json::Value content) {
    return !content.is_object() || !content_limit_breach(content);
}

}  // namespace tovrin::cloud
