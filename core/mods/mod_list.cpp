#include "core/mods/mod_list.h"

#include <algorithm>
#include <string_view>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/describe/json_text.h"

namespace tovrin::mods {

namespace {

// Records per piece of text: enough to outweigh a task's cost, few enough to spread a list of
// some hundred mods over the cores.
constexpr std::size_t kRecordsPerPiece = 16;

// The records' texts, each piece of kRecordsPerPiece records joined by commas.
std::vector<std::string> record_pieces(const std::vector<InstalledMod>& mods) {
    const std::size_t pieces = (mods.size() + kRecordsPerPiece - 1) / kRecordsPerPiece;
    std::vector<std::string> texts(pieces);
    tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t piece) {
        const std::size_t begin = piece * kRecordsPerPiece;
        const std::size_t end = std::min(mods.size(), begin + kRecordsPerPiece);
        std::string& text = texts[piece];
        for (std::size_t i = begin; i != end; ++i) {
            if (i != begin) text += ',';
            append_json_text(text, mods[i]);
            // The piece's other records are mostly like its first.
            if (i == begin) text.reserve(text.size() * (end - begin) * 5 / 4);
        }
    });
    return texts;
}

}  // namespace

std::string write_mod_list(const ModList& list) {
    // The text of the list without its records gives every other key and the place of the
    // records: just after the opening bracket of "mods", the first key.
    const ModList head{{}, list.searchPaths, list.dataDir, list.clientSettingsFound};
    const std::string head_text = tovrin::to_json_text(head);
    constexpr std::string_view kRecordsStart = R"({"mods":[)";
    if (list.mods.empty() || !head_text.starts_with(kRecordsStart))
        return tovrin::to_json_text(list);

    const std::vector<std::string> pieces = record_pieces(list.mods);
    std::size_t length = head_text.size() + pieces.size();
    for (const std::string& piece : pieces) length += piece.size();
    std::string text;
    text.reserve(length);
    text.append(kRecordsStart);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += ',';
        text += pieces[i];
    }
    text.append(head_text, kRecordsStart.size());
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
