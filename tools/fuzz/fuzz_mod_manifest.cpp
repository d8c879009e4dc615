// libFuzzer target for the mod manifest reader.
//
// On any bytes (as the scan hands them over: invalid UTF-8 replaced), the reader must not crash,
// hang or trip a sanitizer, and what it gives must hold together: a manifest always has a mod id
// and a name; a failure is one of its error texts; a mod id made from any name is never empty
// and holds only what an id may hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mods/manifest.h"
#include "core/text/utf8.h"
#include "fuzz_input.h"

namespace {

using tovrin::fuzz::require;

// An id made from a name: never empty, valid UTF-8, without ASCII blanks, punctuation or
// controls, and never starting with an ASCII digit.
bool is_made_id(const std::string& id) {
    if (id.empty() || !tovrin::is_valid_utf8(id) || (id[0] >= '0' && id[0] <= '9')) return false;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        const bool ascii_word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (byte < 0x80 && !ascii_word) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovrin::fuzz::InputReader input(data, size);
    const std::string fallback = tovrin::valid_utf8(input.bytes(input.byte() % 32));
    const std::string text = tovrin::valid_utf8(input.rest());

    const auto manifest = tovrin::mods::parse_modinfo(text, fallback);
    if (manifest.ok()) {
        require(!manifest->modId.empty());
        require(!manifest->name.empty());
        require(tovrin::is_valid_utf8(manifest->modId) && tovrin::is_valid_utf8(manifest->name));
        if (manifest->manifestName) require(!manifest->manifestName->empty());
    } else {
        require(manifest.error().starts_with("Invalid modinfo.json: "));
    }
    require(is_made_id(tovrin::mods::mod_id_from_name(fallback)));
    return 0;
}
