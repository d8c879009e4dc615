// Keeping a settings file that does not load, before a save replaces it with the settings held in
// memory (the defaults, while the file fails): the player's profiles and favourites stay on disk
// under a name they can find.
#include <cerrno>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/settings/settings_file.h"

namespace tovrin {

namespace {

constexpr int max_copies_per_second = 1000;


enum class Created { Yes, NameTaken };

// Creates `path`, which must not exist yet, with `bytes`, synced to the disk. A failed write
// removes the partial copy again.
Result<Created> create_file_synced(const std::filesystem::path& path, std::string_view bytes) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST) return Created::NameTaken;
        return Err{path_io_error(path, os_io_source(errno))};
    }
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size() && failure == 0) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0 || errno != EINTR) {
            failure = put == 0 ? EIO : errno;
        }
    }
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    ::close(fd);
    if (failure != 0) {
        ::unlink(path.c_str());
        return Err{path_io_error(path, os_io_source(failure))};
    }
    return Created::Yes;
}

std::string numbered(const std::string& name, int number) {
    if (number == 1) return name;
    const std::size_t extension = name.rfind(".json");
    return name.substr(0, extension) + "-" + std::to_string(number) + name.substr(extension);
}

}  // namespace

std::string unreadable_settings_copy_name(const std::tm& when) {
    return fmt::format("tovrin3-settings.unreadable-{:04}{:02}{:02}-{:02}{:02}{:02}.json",
                       when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour,
                       when.tm_min, when.tm_sec);
}

std::string unreadable_settings_copy_note(const std::filesystem::path& copy) {
    return fmt::format(
        "The settings file could not be read; its old content was kept in {} before new "
        "settings are saved over it",
        path_text(copy));
}

Result<std::optional<std::filesystem::path>> keep_unreadable_settings_copy(
    const std::filesystem::path& manager_dir) {
    if (load_settings(manager_dir).ok()) return std::optional<std::filesystem::path>{};

    auto bytes = read_file_bytes(settings_file_path(manager_dir));
    if (!bytes.ok()) return Err{std::move(bytes).error()};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::string name = unreadable_settings_copy_name(local);
    for (int number = 1; number <= max_copies_per_second; ++number) {
        const std::filesystem::path copy = manager_dir / numbered(name, number);
        auto created = create_file_synced(copy, *bytes);
        if (!created.ok()) return Err{std::move(created).error()};
        if (*created == Created::Yes) return std::optional<std::filesystem::path>{copy};
    }
    return Err{io_error_at(manager_dir / name, "no free name for a copy of the settings file",
                           IoKind::AlreadyExists)};
}

}  // namespace tovrin
