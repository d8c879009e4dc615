#include "core/mods/mod_list.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/describe/json_text.h"

namespace tovrin::mods {

namespace {

// Records per piece of text: enough to outweigh a task's cost, few enough to spread a list of
// some hundred mods over the cores. The pieces of one batch are written at once, then joined
// into the text and freed, so that at most a batch's text is held twice.
constexpr std::size_t kRecordsPerPiece = 16;
constexpr std::size_t kRecordsPerBatch = 256;

// The texts of the records from `begin` to `end`, each piece of kRecordsPerPiece records joined
// by commas, written in parallel.
std::vector<std::string> record_pieces(const std::vector<InstalledMod>& mods, std::size_t begin,
                                       std::size_t end) {
    const std::size_t pieces = (end - begin + kRecordsPerPiece - 1) / kRecordsPerPiece;
    std::vector<std::string> texts(pieces);
    tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t piece) {
        const std::size_t first = begin + piece * kRecordsPerPiece;
        const std::size_t last = std::min(end, first + kRecordsPerPiece);
        std::string& text = texts[piece];
        for (std::size_t i = first; i != last; ++i) {
            if (i != first) text += ',';
            append_json_text(text, mods[i]);
            // The piece's other records are mostly like its first.
            if (i == first) text.reserve(text.size() * (last - first) * 5 / 4);
        }
    });
    return texts;
}

// The records' texts joined by commas, appended to `text`.
void append_records(std::string& text, const std::vector<InstalledMod>& mods) {
    const std::size_t start = text.size();
    for (std::size_t begin = 0; begin < mods.size(); begin += kRecordsPerBatch) {
        const std::size_t end = std::min(mods.size(), begin + kRecordsPerBatch);
        for (const std::string& piece : record_pieces(mods, begin, end)) {
            if (text.size() != start) text += ',';
            text += piece;
        }
        // A long list is mostly records like its first batch: room for all of them at once.
        if (begin == 0 && end < mods.size())
            text.reserve(start + (text.size() - start) * mods.size() / end * 5 / 4);
    }
}

}  // namespace

ModListFrame mod_list_frame(const std::vector<std::string>& search_paths,
                            const std::string& data_dir, bool client_settings_found) {
    // The text of the list without its records gives every other key and the place of the
    // records: just after the opening bracket of "mods", the first key.
    const ModList head{{}, search_paths, data_dir, client_settings_found};
    std::string head_text = tovrin::to_json_text(head);
    head_text.erase(0, ModListFrame::opening.size());
    return ModListFrame{std::move(head_text)};
}

std::string write_mod_list(const ModList& list) {
    const ModListFrame frame =
        mod_list_frame(list.searchPaths, list.dataDir, list.clientSettingsFound);
    std::string text(ModListFrame::opening);
    append_records(text, list.mods);
    text += frame.closing;
    return text;
}

std::vector<InstalledMod> copy_mod_records(const std::vector<InstalledMod>& mods) {
    std::vector<InstalledMod> copy(mods.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mods.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              copy[i] = mods[i];
                      });
    return copy;
}

}  // namespace tovrin::mods
