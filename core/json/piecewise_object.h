// Reads a JSON object whose one member is a long array (the catalogue reply's "mods", the cache
// file's "data") piece by piece: the array's elements in runs of about `run_bytes`, each run read
// into a Document of its own that dies before the next, and every other member as a
// Document of its own. So the records can be made while the text, or a file read in blocks, is
// still being read, and no Document of the whole text is ever held.
//
// The object is cut by its structure alone (strings skipped, brackets counted); every piece is
// then read strictly, with the caller's rule for repeated keys, at the nesting depth it has in
// the whole text. When the whole text is valid JSON, the pieces are exactly its values; when a
// piece does not read, the whole text is no valid JSON either. The reader gives up (Outcome::
// NotRead) on any failure and on what it does not cut: a root that is no object, a top-level key
// given twice. Callers then read the whole text if they need the exact error or the exact rule.
//
// Blocking (a file is read as it goes; runs may be read on the worker threads of TBB); no state
// between calls; any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/json/document.h"
#include "core/json/json.h"

namespace tovrin::json {

struct PiecewiseVisitor {
    // The key of the long array; a member of that name whose value is no array is an ordinary
    // member.
    std::string_view array_key;
    DuplicateKeys duplicates = DuplicateKeys::KeepLast;
    std::size_t run_bytes = std::size_t{256} << 10;
    // Every other top-level member, in text order. False stops the read (Outcome::Stopped).
    std::function<bool(std::string_view key, Value value)> member;
    // Runs read at once, side by side on worker threads (1: one at a time on the calling thread).
    std::size_t runs_at_once = 1;
    // One run of the array's elements, as an array value, with the length of its text (to guess
    // how many elements the whole text holds); an empty array is one empty run. Called for the
    // runs of a batch at once, from worker threads, each run with its slot in the batch (0 to
    // runs_at_once - 1), so a call may touch only what belongs to its slot. False stops the read.
    std::function<bool(std::size_t slot, Value elements, std::size_t text_bytes)> elements;
    // After each batch, on the calling thread: the batch's `count` slots hold its runs in text
    // order. False stops the read.
    std::function<bool(std::size_t count)> runs_done;
};

enum class PiecewiseOutcome {
    Read,     // the whole text was read and every piece visited
    Stopped,  // a visitor returned false
    NotRead,  // the text is no JSON object this reader cuts (see above)
};

PiecewiseOutcome read_piecewise(std::string_view text, const PiecewiseVisitor& visitor);

// The same over a file read in blocks, so only the current run's text is held. A file that cannot
// be opened or read is NotRead.
PiecewiseOutcome read_file_piecewise(const std::filesystem::path& path,
                                     const PiecewiseVisitor& visitor);

}  // namespace tovrin::json
