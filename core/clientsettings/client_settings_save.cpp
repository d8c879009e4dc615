// Writing "clientsettings.json" back, with its backup copy, under the module's lock.

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"
#include "core/text/ascii.h"

namespace tovrin {

namespace {

using json::Json;

// Serialises every write of the file in this process (see the header).
std::mutex& client_settings_mutex() {
    static std::mutex mutex;
    return mutex;
}

// An advisory lock (flock) on the data folder itself, held across one read-modify-write so that
// another process of ours editing the same folder waits for it. Only our own processes take it.
// When the folder is missing, or the file system cannot lock, the write goes ahead unlocked: the
// in-process lock still holds.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::filesystem::path& folder) {
        do {
            fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~DataFolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

// The member `key` of `object`, found as find_json_key finds it, so that a save writes where the
// next read looks; appended with an empty object when there is none.
Json& member_for_write(Json& object, std::string_view key) {
    if (auto exact = object.find(key); exact != object.end()) return *exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (equals_ignoring_ascii_case(it.key(), key)) return it.value();
    }
    return object[std::string(key)] = Json::object();
}

void put_disabled_mods(Json& document, const std::vector<std::string>& disabled) {
    Json& lists = member_for_write(document, "stringListSettings");
    if (!lists.is_object()) lists = Json::object();  // its former content cannot hold the list
    Json array = Json::array();
    for (const std::string& entry : disabled) array.push_back(entry);
    member_for_write(lists, "disabledMods") = std::move(array);
}

// Copies the current file, when there is one, to "clientsettings.bkp"; every failure is Io at the
// backup's path.
Status back_up_current_file(const std::filesystem::path& file,
                            const std::filesystem::path& backup) {
    auto bytes = read_file_bytes(file);
    if (!bytes) {
        if (bytes.error().io_kind() == IoKind::NotFound) return ok_status;
        const auto& io = std::get<CoreError::Io>(bytes.error().detail);
        return Err{path_io_error(backup, io.source)};
    }
    return atomic_write(backup, *bytes);
}

Status save_while_locked(ClientSettings& settings) {
    if (settings.parse_failure) return Err{*settings.parse_failure};
    put_disabled_mods(settings.document, settings.disabled_mods);
    const std::string text = json::write_pretty(settings.document);

    std::error_code error;
    std::filesystem::create_directories(settings.data_folder, error);
    if (error) return Err{path_io_error(settings.data_folder, error)};

    const std::filesystem::path file = settings.data_folder / kClientSettingsFileName;
    if (auto backed_up =
            back_up_current_file(file, settings.data_folder / kClientSettingsBackupName);
        !backed_up) {
        return backed_up;
    }
    if (auto written = atomic_write(file, text); !written) return written;
    settings.found = true;
    return ok_status;
}

}  // namespace

Status save_client_settings(ClientSettings& settings) {
    const std::lock_guard lock(client_settings_mutex());
    const DataFolderLock folder_lock(settings.data_folder);
    return save_while_locked(settings);
}

Result<bool> edit_client_settings(const std::filesystem::path& data_folder,
                                  const std::function<bool(ClientSettings&)>& edit) {
    const std::lock_guard lock(client_settings_mutex());
    const DataFolderLock folder_lock(data_folder);
    auto settings = read_client_settings(data_folder);
    if (!settings) return Err{std::move(settings).error()};
    if (!edit(*settings)) return false;
    if (auto saved = save_while_locked(*settings); !saved) return Err{std::move(saved).error()};
    return true;
}

}  // namespace tovrin
