/*
 * Writes lists to disk as JSON text and derives a fingerprint from that same text. The two
 * functions that save a list first get a path from resolve_list_id, then pass the output of
 * write_modlist_json to write_text_atomically, which replaces, or create_text_file, which refuses
 * an existing file. Both writers create the parent folder first and return early when that fails.
 */
#include "core/modlists/store/list_files.h"

#include <fmt/format.h>
#include <sodium.h>

#include "core/fsutil.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"

namespace tovrin::modlists {

namespace {

// Fingerprints are compared as whole strings, so one saved with another length would no longer
// match and its list would count as changed.
constexpr std::size_t kFingerprintBytes = 12;

Status create_parent_folder(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    // A bare file name has no parent part, and there is no folder to create.
    if (parent.empty()) return ok_status;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return Err{path_io_error(parent, error)};
    return ok_status;
}

CoreError already_exists(const std::filesystem::path& path, std::string_view shown_name) {
    return io_error_at(path, fmt::format("\"{}\" already exists.", shown_name),
                       IoKind::AlreadyExists);
}

}  // namespace

Status write_text_atomically(const std::filesystem::path& path, std::string_view text) {
    if (auto created = create_parent_folder(path); !created) return created;
    return atomic_write(path, text);
}

Status create_text_file(const std::filesystem::path& path, std::string_view text,
                        std::string_view shown_name) {
    if (auto created = create_parent_folder(path); !created) return created;
    // This check refuses a taken name before anything is written. It cannot see a file that
    // appears right after it, so the result of atomic_create is checked for the same case and gets
    // the same message.
    if (something_exists_at(path)) return Err{already_exists(path, shown_name)};
    auto written = atomic_create(path, text);
    if (!written && written.error().io_kind() == IoKind::AlreadyExists)
        return Err{already_exists(path, shown_name)};
    return written;
}

Result<std::string> save_list_file(const std::filesystem::path& manager_folder, ModlistKind kind,
                                   std::string_view name, const Modlist& list, bool overwrite) {
    // The id is returned to the caller because it can differ from the given name, which
    // stored_list_id may alter or shorten.
    std::string id = stored_list_id(kind, name);
    auto resolved = resolve_list_id(manager_folder, id);
    if (!resolved) return Err{std::move(resolved).error()};
    const std::string text = write_modlist_json(list);
    auto written = overwrite
                       ? write_text_atomically(resolved->path, text)
                       : create_text_file(resolved->path, text, file_stem_text(resolved->path));
    if (!written) return Err{std::move(written).error()};
    return id;
}

Status overwrite_saved_modlist(const std::filesystem::path& manager_folder, std::string_view id,
                               const Modlist& list) {
    auto resolved = resolve_list_id(manager_folder, id);
    if (!resolved) return Err{std::move(resolved).error()};
    if (resolved->kind != ModlistKind::Modlist)
        return Err{io_error_at(resolved->path, "Only modlists can be changed this way.")};
    std::error_code error;
    // Without this check the write below would create the file anew and bring back a list that had
    // been deleted.
    if (!std::filesystem::is_regular_file(resolved->path, error))
        return Err{io_error_at(resolved->path, "That modlist no longer exists.")};
    return write_text_atomically(resolved->path, write_modlist_json(list));
}

std::string modlist_fingerprint(const Modlist& list) {
    // The fields are cleared on a copy, as the caller's list must keep them. Two lists that differ
    // only in these four fields get the same fingerprint.
    Modlist copy = list;
    copy.version.reset();
    copy.uploader.reset();
    copy.onlineSubscription.reset();
    copy.published.reset();
    // The digest covers the text, not the fields, so a change in how write_modlist_json formats a
    // list alters its fingerprint as well.
    const std::string text = write_modlist_json(copy);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::string out;
    for (std::size_t i = 0; i < kFingerprintBytes; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

}  // namespace tovrin::modlists
