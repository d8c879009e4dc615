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
#include "core/modlists/format/modlist_text.h"
#include "core/result.h"

namespace tovrin::modlists {

// A list file larger than this is refused without reading it whole: a modlist PDF is a few hundred
// KiB, a JSON list with its config files a few MiB at most.
inline constexpr std::uintmax_t kMaxModlistFileBytes = 64u << 20;

// The list in the file. A JSON list without a (non-blank) name takes the file's stem; a PDF list
// keeps its name as its payload has it. Reading stops one byte past kMaxModlistFileBytes: a PDF
// then fails with "The PDF could not be read: the file is larger than 64 MiB", a JSON file with
// the parse error "The file is larger than 64 MiB.". `contents` says whether a JSON list's packed
// config texts are unpacked (a PDF's always are).
Result<Modlist> read_modlist_file(const std::filesystem::path& path,
                                  PackedContents contents = PackedContents::unpack);

// read_modlist_file, then drop_inactive_entries.
Result<Modlist> load_saved_modlist_file(const std::filesystem::path& path,
                                        PackedContents contents = PackedContents::unpack);

}  // namespace tovrin::modlists
