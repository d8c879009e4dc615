#include "core/mods/mod_list_text.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/describe/json_text.h"

namespace tovrin::mods {

std::string write_record_text(const InstalledMod& mod) {
    // Written into a buffer the thread keeps, then copied once at its exact size: a text grown
    // in place would keep up to twice the room it needs for as long as the cache holds it.
    thread_local std::string written;
    written.clear();
    append_json_text(written, mod);
    return written;
}

RecordTexts write_record_texts(const std::vector<InstalledMod>& mods) {
    RecordTexts texts(mods.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mods.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              texts[i] = write_record_text(mods[i]);
                      });
    return texts;
}

std::string write_mod_list(const ModListText& list) {
    const ModListFrame frame =
        mod_list_frame(list.searchPaths, list.dataDir, list.clientSettingsFound);
    std::size_t size = ModListFrame::opening.size() + frame.closing.size();
    for (const std::string& record : *list.records) size += record.size() + 1;

    std::string text;
    text.reserve(size);
    text += ModListFrame::opening;
    const RecordTexts& records = *list.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i != 0) text += ',';
        text += records[i];
    }
    text += frame.closing;
    return text;
}

}  // namespace tovrin::mods
