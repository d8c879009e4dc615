#include "core/mods/mod_list.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/describe/json_text.h"

namespace tovrin::mods {

namespace {

// Records per piece of text: enough to outweigh a task's cost, few enough to spread a list of
// some hundred mods over the cores.
constexpr std::size_t kRecordsPerPiece = 16;

// The records' texts joined by commas, as the list's "mods" array holds them.
std::string records_text(const std::vector<InstalledMod>& mods) {
    const std::size_t pieces = (mods.size() + kRecordsPerPiece - 1) / kRecordsPerPiece;
    std::vector<std::string> texts(pieces);
    tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t piece) {
        const std::size_t end = std::min(mods.size(), (piece + 1) * kRecordsPerPiece);
        std::string& text = texts[piece];
        for (std::size_t i = piece * kRecordsPerPiece; i != end; ++i) {
            if (!text.empty()) text += ',';
            append_json_text(text, mods[i]);
        }
    });
    std::size_t length = pieces;
    for (const std::string& text : texts) length += text.size();
    std::string joined;
    joined.reserve(length);
    for (const std::string& text : texts) {
        if (!joined.empty()) joined += ',';
        joined += text;
    }
    return joined;
}

}  // namespace

std::string write_mod_list(const ModList& list) {
    // The text of the list without its records gives every other key and the place of the
    // records: just after the opening bracket of "mods", the first key.
    const ModList head{{}, list.searchPaths, list.dataDir, list.clientSettingsFound};
    std::string text = tovrin::to_json_text(head);
    constexpr std::string_view kRecordsStart = R"({"mods":[)";
    if (list.mods.empty() || !text.starts_with(kRecordsStart)) return tovrin::to_json_text(list);
    text.insert(kRecordsStart.size(), records_text(list.mods));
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

void release_mod_records(std::vector<InstalledMod>& mods) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mods.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              mods[i] = InstalledMod{};
                      });
    mods.clear();
}

}  // namespace tovrin::mods
