// Zip files for the install tests, written with libzip at run time: plain mod archives and
// hostile ones (names that climb out, absolute and drive names, link and device entries, and
// sizes in the headers that do not match the content).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <zip.h>

namespace tovrin::testing {

struct ZipEntry {
    std::string name;
    std::string data;
    // Recorded as made on Unix with this mode (file type bits included).
    std::optional<std::uint32_t> unix_mode;
};

inline const std::string kModInfo = R"({"modid":"carryon","version":"1.0.0"})";

// Writes the entries, stored uncompressed, in the given order.
inline void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    for (const ZipEntry& entry : entries) {
        // libzip frees the copy when the archive is written.
        void* copy = entry.data.empty() ? nullptr : std::malloc(entry.data.size());
        if (copy != nullptr) std::memcpy(copy, entry.data.data(), entry.data.size());
        zip_source_t* source = zip_source_buffer(archive, copy, entry.data.size(), 1);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("zip_file_add failed: " + entry.name);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, i, ZIP_CM_STORE, 0);
        if (entry.unix_mode)
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, *entry.unix_mode << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// A mod archive: modinfo.json and a file, at the top or inside `top_folder`.
inline void write_mod_zip(const std::filesystem::path& path, const std::string& top_folder = "",
                          const std::string& marker = "new") {
    const std::string prefix = top_folder.empty() ? "" : top_folder + "/";
    write_zip(path, {{prefix + "modinfo.json", kModInfo, std::nullopt},
                     {prefix + "assets/marker.txt", marker, std::nullopt}});
}

// Sets the uncompressed size declared for the k-th entry, in its local header and in the central
// directory alike, so the archive stays consistent while its sizes lie.
inline void declare_sizes(const std::filesystem::path& path,
                          const std::vector<std::uint32_t>& sizes) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto patch = [&](const char* signature, std::size_t size_offset) {
        std::size_t at = 0;
        for (std::uint32_t size : sizes) {
            at = bytes.find(std::string(signature, 4), at);
            if (at == std::string::npos) throw std::runtime_error("header not found");
            for (int b = 0; b < 4; ++b)
                bytes[at + size_offset + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
            at += 4;
        }
    };
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tovrin::testing
