// The packed form of an older-shape configuration content: "br64:" followed by the Base64 text of
// a Brotli stream of the file's UTF-8 text. Lists read packed contents unpacked and pack them
// again on writing where that saves space.
//
// Neither conversion fails: what cannot be unpacked stays as it was. Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin::modlists {

inline constexpr std::string_view kPackedPrefix = "br64:";

// Unpacking one text stops here: a shared list of a few KiB could otherwise expand to gigabytes.
inline constexpr std::size_t kMaxUnpackedBytes = 16u << 20;

// What all the packed texts of one list may unpack to together, counting what a text that
// stopped at its own cap had unpacked by then. Real lists carry a few KiB per config file; many
// texts just under the cap each would otherwise cost gigabytes and minutes for one list.
inline constexpr std::size_t kMaxUnpackedListBytes = 32u << 20;

// The unpacking still allowed for one list. Not shared between threads.
struct UnpackBudget {
    std::size_t left = kMaxUnpackedListBytes;
    bool exceeded = false;  // a text would have unpacked past what was left
};

// The plain text of a packed text: the Base64 after the prefix (white space around it allowed)
// read strictly, the Brotli stream unpacked, the result required to be UTF-8. Every other text,
// and every packed text that fails a step or would unpack to more than kMaxUnpackedBytes, comes
// back unchanged.
std::string decode_br64(std::string_view text);

// decode_br64 within `budget`: the bytes unpacked are taken from it; a text that would unpack
// past what is left comes back unchanged and marks the budget exceeded.
std::string decode_br64(std::string_view text, UnpackBudget& budget);

// The stored form of a text: decode_br64 of it, packed (Brotli quality 11, window 22) when the
// compressed bytes plus 5 are fewer than the plain bytes; otherwise the plain text.
std::string encode_br64(std::string_view text);

}  // namespace tovrin::modlists
