/*
 * Sorts what a stopped install left in mod folders by entry name, then restores, trashes or
 * deletes it. clean_interrupted_installs gathers a folder's entries and passes each to
 * clean_entry, which uses strip_numbered_suffix to pick the backup handler, the extraction handler
 * or neither. The handlers share just the message list; a failed step at most adds a text there,
 * and the walk goes on.
 */
#include "core/mods/install/leftover_cleanup.h"

#include <system_error>

#include <fmt/format.h>
#include <sys/stat.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/changes/trash.h"
#include "core/mods/install/file_moves.h"
#include "core/mods/install/file_names.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

// Empty text passes, which is what lets a suffix without a number count as well.
bool only_digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// lstat does not follow links, so a link to a folder is not taken for a folder and is not removed.
bool is_real_folder(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string io_text(const CoreError& error) {
    if (const auto* io = std::get_if<CoreError::Io>(&error.detail)) return io->source.text;
    return error.text();
}

void handle_backup(const fs::path& entry, const std::string& own_name,
                   std::vector<std::string>& messages) {
    const fs::path own = entry.parent_path() / own_name;
    if (!something_exists_at(own)) {
        // The name can be taken between the check above and this call; the rename then fails and
        // is reported instead of overwriting the newcomer.
        if (auto error = rename_no_replace(entry, own)) {
            messages.push_back(fmt::format("Could not put back {}: {}", path_text(entry),
                                           os_io_source(error).text));
        } else {
            messages.push_back(
                fmt::format("Put back {} after an interrupted update", path_text(own)));
        }
        return;
    }
    if (move_to_trash(entry))
        messages.push_back(fmt::format("Moved the leftover {} to the trash", path_text(entry)));
}

void handle_extraction(const fs::path& entry, std::vector<std::string>& messages) {
    if (!is_real_folder(entry)) return;
    if (auto removed = remove_path(entry); !removed) {
        messages.push_back(
            fmt::format("Could not remove {}: {}", path_text(entry), io_text(removed.error())));
    } else {
        messages.push_back(fmt::format("Removed the half-extracted {}", path_text(entry)));
    }
}

void clean_entry(const fs::path& entry, std::vector<std::string>& messages) {
    // Bytes as they are, so that a put-back copy gets back exactly its own name.
    const std::string name = entry.filename().native();
    // A name that is nothing but the suffix leaves an empty own name, which would join to the
    // parent folder itself, so it is not handled as a backup.
    if (auto own = strip_numbered_suffix(name, kBackupSuffix); own && !own->empty()) {
        handle_backup(entry, *own, messages);
        return;
    }
    if (!name.empty() && name.front() == '.' && strip_numbered_suffix(name, kExtractSuffix))
        handle_extraction(entry, messages);
}

}  // namespace

std::optional<std::string> strip_numbered_suffix(std::string_view name, std::string_view marker) {
    // The last occurrence counts, so one call takes off one layer: with the marker ".bak",
    // "a.bak1.bak2" is cut at position 6 and gives "a.bak1".
    const std::size_t at = name.rfind(marker);
    if (at == std::string_view::npos) return std::nullopt;
    if (!only_digits(name.substr(at + marker.size()))) return std::nullopt;
    return std::string(name.substr(0, at));
}

std::vector<std::string> clean_interrupted_installs(const std::vector<fs::path>& folders) {
    std::vector<std::string> messages;
    for (const fs::path& folder : folders) {
        // The names are read first, so that renames made here cannot disturb the listing.
        std::vector<fs::path> entries;
        std::error_code error;
        fs::directory_iterator listing(folder, error);
        for (; !error && listing != fs::directory_iterator(); listing.increment(error))
            entries.push_back(listing->path());
        for (const fs::path& entry : entries) clean_entry(entry, messages);
    }
    return messages;
}

}  // namespace tovrin::mods
