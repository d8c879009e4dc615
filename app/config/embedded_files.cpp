/*
 * Finds an embedded file by binary search and unpacks its body into a new string, checking the
 * size recorded in the table.
 */
#include "app/config/embedded_files.h"

#include <algorithm>

#include <brotli/decode.h>

namespace tovrin::app {

const EmbeddedFile* EmbeddedFiles::find(std::string_view path) const {
    const auto it = std::lower_bound(
        files.begin(), files.end(), path,
        [](const EmbeddedFile& file, std::string_view wanted) { return file.path < wanted; });
    // lower_bound gives the first path not below the wanted one: looking for "/b" among "/a" and
    // "/c" lands on "/c".
    if (it == files.end() || it->path != path) return nullptr;
    return &*it;
}

Result<std::string, std::string> unpack(const EmbeddedFile& file) {
    std::string bytes(file.size, '\0');
    // Holds the buffer's capacity going in and the bytes produced coming out.
    std::size_t written = bytes.size();
    const BrotliDecoderResult result =
        BrotliDecoderDecompress(file.compressed.size(), file.compressed.data(), &written,
                                reinterpret_cast<std::uint8_t*>(bytes.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || written != file.size) {
        return Err{std::string("the embedded file ") + std::string(file.path) + " is damaged"};
    }
    return bytes;
}

}  // namespace tovrin::app
