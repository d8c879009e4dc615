// The save of one configuration file under its own lock.

#include "core/mods/configs/config_save.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/fsutil/write_below.h"
#include "core/mods/configs/config_check.h"
#include "core/mods/configs/config_paths.h"
#include "core/mods/configs/config_read.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

// One mutex per target path, kept only while a save of that path holds or waits for it.
class FileLocks {
public:
    std::shared_ptr<std::mutex> lock_for(const fs::path& target) {
        const std::lock_guard guard(mutex_);
        for (auto it = locks_.begin(); it != locks_.end();) {
            it = it->second.expired() ? locks_.erase(it) : std::next(it);
        }
        auto& slot = locks_[target.native()];
        auto lock = slot.lock();
        if (!lock) {
            lock = std::make_shared<std::mutex>();
            slot = lock;
        }
        return lock;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<std::mutex>> locks_;
};

FileLocks& config_file_locks() {
    static FileLocks locks;
    return locks;
}

Status create_folders(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Err{path_io_error(folder, error)};
    return ok_status;
}

// Copies the target's current content to its undo copy, when the target is an existing file.
Status keep_undo_copy(const fs::path& target, const fs::path& copy) {
    std::error_code error;
    if (!fs::is_regular_file(target, error)) return ok_status;
    if (auto made = create_folders(copy.parent_path()); !made) return made;
    // The bytes as they are: a configuration file need not be UTF-8 to be kept.
    auto bytes = read_file_bytes(target);
    if (!bytes)
        return Err{path_io_error(copy, std::get<CoreError::Io>(bytes.error().detail).source)};
    return atomic_write(copy, *bytes);
}

}  // namespace

Result<ConfigFile> save_mod_config(const fs::path& data_folder, const fs::path& undo_folder,
                                   std::string_view relative_path, std::string_view text) {
    const auto normalized = normalize_relative_path(relative_path);
    if (!normalized)
        return Err{io_error_at(fs::path(relative_path), std::string(kNotInsideModConfig),
                               IoKind::InvalidInput)};
    const fs::path target = mod_config_folder(data_folder) / *normalized;
    if (auto checked = parse_yaml_config(config_kind_of(*normalized), text); !checked)
        return Err{parse_error(target, std::move(checked).error())};

    const auto lock = config_file_locks().lock_for(target);
    const std::lock_guard guard(*lock);
    // Refused before the undo copy, which would otherwise keep what the link points at.
    if (auto link = link_below(mod_config_folder(data_folder), *normalized))
        return Err{io_error_at(*link, std::string(kLinkNotWrittenThrough), IoKind::InvalidInput)};
    if (auto kept = keep_undo_copy(target, undo_folder / *normalized); !kept)
        return Err{std::move(kept).error()};
    if (auto written = write_file_below(mod_config_folder(data_folder), *normalized, text);
        !written)
        return Err{std::move(written).error()};
    return read_mod_config(data_folder, undo_folder, relative_path);
}

}  // namespace tovrin::mods
