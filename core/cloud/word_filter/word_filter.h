// The word filter: texts that other players will see are tested against the built-in list of
// banned words and phrases (banned_words.xml, compiled in) before they leave the manager. Whole
// words only, letter case and punctuation ignored; the first phrase found is reported in lower
// case with its words joined by one space.
//
// Pure functions of the texts and the list. The list is parsed once, on first use, under a
// one-time initialisation, and then only read: any thread, no lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::cloud {

using Phrase = std::vector<std::string>;

// The built-in list, parsed on the first call.
const std::vector<Phrase>& banned_phrases();

// The phrases of a list in the XML form: the text of each "<word>" element split at Unicode
// white space and lower-cased; empty and repeated phrases skipped. No XML parser is involved.
std::vector<Phrase> parse_phrase_list(std::string_view xml);

// Maximal runs of Unicode Alphabetic or Numeric characters, each fully lower-cased.
std::vector<std::string> split_words(std::string_view text);

// The first phrase of `phrases` found in the first text (absent texts skipped) that holds one.
std::optional<std::string> check_banned_words(
    const std::vector<std::optional<std::string_view>>& texts,
    const std::vector<Phrase>& phrases = banned_phrases());
std::optional<std::string> check_banned_words_in(std::string_view text);

}  // namespace tovrin::cloud
