// libFuzzer target for the PE version-resource reader.
//
// The bytes are the game's executable as the reader meets it on disk. On any bytes the reader must
// not crash, hang, trip a sanitizer or read outside the file; it gives a resource or the error
// "Not a Windows PE file or it has no version resource", and the version picked from a resource
// is valid UTF-8.
#include <cstddef>
#include <cstdint>

#include "core/environment/pe_version.h"
#include "core/text/utf8.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tovrin::fuzz::MemoryFile file;
    const auto path = file.holding(std::string_view(reinterpret_cast<const char*>(data), size));

    const auto resource = tovrin::read_version_resource(path);
    if (!resource.ok()) {
        tovrin::fuzz::require(
            std::holds_alternative<tovrin::CoreError::VersionResource>(resource.error().detail));
        return 0;
    }
    for (const auto& table : resource->string_tables) {
        for (const auto& [name, value] : table.strings)
            tovrin::fuzz::require(tovrin::is_valid_utf8(name) && tovrin::is_valid_utf8(value));
    }
    if (const auto version = tovrin::version_from_resource(*resource))
        tovrin::fuzz::require(tovrin::is_valid_utf8(*version));
    return 0;
}
