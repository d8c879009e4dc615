/*
 * Finds banned phrases in texts by comparing whole words. Both the phrase list and the texts go
 * through runs, which cuts them into lower-cased words, so the comparison ignores case. The list
 * is cut at white space and the texts at every character that isn't a letter or number.
 * check_banned_words then looks for each phrase as consecutive words.
 */
#include "core/cloud/word_filter/word_filter.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "core/cloud/word_filter/banned_words_xml.h"

namespace tovrin::cloud {

namespace {

std::string lower_case(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // The root locale keeps the result the same on every machine; a Turkish locale, for one, would
    // lower "I" to a dotless letter.
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

bool is_word_character(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Splits `text` into the runs of characters for which `keep` holds.
template <class Keep>
std::vector<std::string> runs(std::string_view text, Keep keep) {
    std::vector<std::string> out;
    std::string current;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past the whole character and sets c negative for ill-formed bytes, which
        // therefore end a run like any unwanted character.
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && keep(c)) {
            current.append(text.substr(static_cast<std::size_t>(start),
                                       static_cast<std::size_t>(i - start)));
        } else if (!current.empty()) {
            // Lowered as a complete run, because some mappings depend on the neighbours, such as
            // the Greek sigma at the end of a word.
            out.push_back(lower_case(current));
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(lower_case(current));
    return out;
}

bool holds_phrase(const std::vector<std::string>& words, const Phrase& phrase) {
    // An empty phrase would match at any position, so it is refused.
    if (phrase.empty() || words.size() < phrase.size()) return false;
    for (std::size_t i = 0; i + phrase.size() <= words.size(); ++i) {
        // Whole words must be equal: "cat" isn't found in "category".
        if (std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<long>(i)))
            return true;
    }
    return false;
}

std::string joined(const Phrase& phrase) {
    std::string out;
    for (const auto& word : phrase) {
        if (!out.empty()) out.push_back(' ');
        out += word;
    }
    return out;
}

}  // namespace

std::vector<Phrase> parse_phrase_list(std::string_view xml) {
    constexpr std::string_view open = "<word>";
    constexpr std::string_view close = "</word>";
    std::vector<Phrase> phrases;
    auto at = xml.find(open);
    while (at != std::string_view::npos) {
        const auto start = at + open.size();
        const auto next = xml.find(open, start);
        auto piece = xml.substr(start, next == std::string_view::npos ? xml.npos : next - start);
        // The piece already stops at the next opening tag, so an entry without a closing tag can't
        // swallow the one after it.
        piece = piece.substr(0, piece.find(close));
        Phrase phrase = runs(piece, [](UChar32 c) { return !u_isUWhiteSpace(c); });
        // Repeated and blank entries are dropped; the order of the rest is kept.
        if (!phrase.empty() && std::find(phrases.begin(), phrases.end(), phrase) == phrases.end())
            phrases.push_back(std::move(phrase));
        at = next;
    }
    return phrases;
}

const std::vector<Phrase>& banned_phrases() {
    // Parsed once, at the first call; C++ makes the initialisation of a local static thread-safe,
    // so callers can share the reference.
    static const std::vector<Phrase> phrases = parse_phrase_list(
        std::string_view(banned_words_xml_bytes, sizeof banned_words_xml_bytes));
    return phrases;
}

std::vector<std::string> split_words(std::string_view text) {
    return runs(text, is_word_character);
}

// Gives the first hit, going by text and then by list order, in the list's lower-cased wording and
// not the text's. Each text is split by itself, so a phrase can't match across two of them.
std::optional<std::string> check_banned_words(
    const std::vector<std::optional<std::string_view>>& texts, const std::vector<Phrase>& phrases) {
    for (const auto& text : texts) {
        if (!text) continue;
        const auto words = split_words(*text);
        for (const auto& phrase : phrases)
            if (holds_phrase(words, phrase)) return joined(phrase);
    }
    return std::nullopt;
}

std::optional<std::string> check_banned_words_in(std::string_view text) {
    return check_banned_words({text});
}

}  // namespace tovrin::cloud
