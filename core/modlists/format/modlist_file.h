// Reading a modlist file from disk: a JSON file, or a modlist PDF when the extension is "pdf" in
// any case. Saved lists are loaded without their switched-off entries.
//
// No state; blocks on the file read; any thread. Failures are CoreError values at the path: Io
// when the file cannot be read, Parse ("Could not parse {}: {}") with the reader's message.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/core_error.h"
#include "core/modlists/format/modlist.h"
#include "core/result.h"

namespace tovrin::modlists {

// A PDF larger than this is refused before it is read: a modlist PDF is a few hundred KiB.
inline constexpr std::uintmax_t kMaxModlistPdfBytes = 64u << 20;

// The list in the file. A JSON list without a (non-blank) name takes the file's stem; a PDF list
// keeps its name as its payload has it. A PDF over kMaxModlistPdfBytes fails with "The PDF could
// not be read: {}" (reading stops one byte past the cap).
Result<Modlist> read_modlist_file(const std::filesystem::path& path);

// read_modlist_file, then drop_inactive_entries.
Result<Modlist> load_saved_modlist_file(const std::filesystem::path& path);

}  // namespace tovrin::modlists
