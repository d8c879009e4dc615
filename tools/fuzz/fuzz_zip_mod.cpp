// libFuzzer target for reading mod zips: the manifest and icon of a zip mod, entry lookup and
// capped entry reads.
//
// The input describes a zip that is built here (so the fuzzer explores our reading of entries,
// not only the archive's framing): entries one after another, each a flags byte (compression
// method; a well-known name or one of its own), the name, a 16-bit length and the content. With
// the first byte odd the rest of the input is taken as the archive's bytes as they stand. On any
// input nothing may crash, hang or trip a sanitizer; a read entry is never larger than its cap;
// a found entry is one of the archive's names; the mod read always has an id and a name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zip.h>

#include "core/mods/mod_readers.h"
#include "core/mods/zip_reader.h"
#include "fuzz_input.h"

namespace {

using tovrin::fuzz::require;
namespace mods = tovrin::mods;

constexpr const char* kKnownNames[] = {"modinfo.json",     "modicon.png",     "./ModInfo.JSON",
                                       "sub/modinfo.json", "assets/icon.png", "dir/"};
constexpr zip_int32_t kMethods[] = {ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_BZIP2, ZIP_CM_XZ};

struct Entry {
    std::string name;
    std::string content;
    zip_int32_t method;
};

std::vector<Entry> entries_from(tovrin::fuzz::InputReader& input) {
    std::vector<Entry> entries;
    while (!input.empty() && entries.size() < 16) {
        const std::uint8_t flags = input.byte();
        Entry entry;
        entry.method = kMethods[flags & 3];
        if (flags & 4) {
            entry.name = kKnownNames[input.byte() % std::size(kKnownNames)];
        } else {
            entry.name = std::string(input.bytes(input.byte()));
        }
        entry.content = std::string(input.bytes(input.u16()));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The bytes of a zip holding `entries`, built in memory; empty when libzip refuses them.
std::string build_zip(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    require(buffer != nullptr);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    require(archive != nullptr);
    for (const Entry& entry : entries) {
        zip_source_t* content =
            zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        if (content == nullptr) continue;
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), content, 0);
        if (index < 0) {
            zip_source_free(content);
            continue;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.method, 1);
    }
    std::string bytes;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(buffer) == 0) {
        char chunk[8192];
        for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, static_cast<std::size_t>(got));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

void check_entry_reads(const std::filesystem::path& path) {
    auto archive = mods::open_zip_archive(path);
    if (!archive.ok()) return;
    const std::vector<std::string> names = mods::zip_entry_names(*archive);
    for (const char* wanted : {"modinfo.json", "modicon.png", "icon.png", ""}) {
        if (const auto found = mods::find_zip_entry(names, wanted))
            require(std::find(names.begin(), names.end(), *found) != names.end());
    }
    for (const std::string& name : names) {
        for (const std::uint64_t cap :
             {std::uint64_t{0}, std::uint64_t{100}, std::uint64_t{70000}}) {
            const auto bytes = mods::read_zip_entry(*archive, name, cap);
            if (bytes.ok()) require(bytes->size() <= cap);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tovrin::fuzz::MemoryFile file;
    static std::int64_t reads = 0;
    tovrin::fuzz::InputReader input(data, size);
    const bool raw = (input.byte() & 1) != 0;
    const std::string bytes = raw ? std::string(input.rest()) : build_zip(entries_from(input));
    const auto path = file.holding(bytes);

    // A new time for every input, so the zip scan cache never answers in place of a read.
    mods::EntryMetadata metadata;
    metadata.is_regular_file = true;
    metadata.size = bytes.size();
    metadata.modified = mods::FileTime{++reads, 0};
    const mods::ScannedMod scanned = mods::detail::read_zip_mod(path, "fuzz.zip", "fuzz", metadata);
    require(!scanned.mod.modId.empty() && !scanned.mod.name.empty());
    if (scanned.icon) require(scanned.icon->size() <= 4 * 1024 * 1024);

    check_entry_reads(path);
    return 0;
}
