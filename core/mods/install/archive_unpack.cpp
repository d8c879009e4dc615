// Safe unpacking: names checked, types checked, sizes held to what the directory declares.

#include "core/mods/install/archive_unpack.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "core/text/utf8.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

// New folders and files get these modes, less the process umask. The mode recorded in an entry
// only decides its type, so an executable bit is not carried over.
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool starts_with_drive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

enum class EntryType { File, Folder };

std::string system_text(int error) {
    return fmt::format("{} (os error {})", std::strerror(error), error);
}

std::string libzip_text(zip_error_t* error) { return zip_error_strerror(error); }

// The entry's type from its name and its recorded Unix mode; an error text for the types that
// are never unpacked.
Result<EntryType, std::string> entry_type(zip* archive, zip_uint64_t index, std::string_view name) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // A trailing separator settles the entry as a folder. The recorded mode below can turn a file
    // into a folder or refuse the entry, but never turns a folder back into a file.
    bool folder = !name.empty() && is_separator(name.back());
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
        (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X)) {
        // The upper 16 bits hold the Unix mode, which is why the recording system is tested first.
        // Attributes 0xA1FF0000 give octal 0120777, whose type bits are S_IFLNK, so that entry is
        // refused.
        const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
        if (type == S_IFLNK)
            return Err{
                fmt::format("the archive entry \"{}\" is a link, which is not unpacked", name)};
        // A type of 0 means that none was recorded, and the name alone then decides.
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return Err{fmt::format(
                "the archive entry \"{}\" is a special file, which is not unpacked", name)};
        if (type == S_IFDIR) folder = true;
    }
    return folder ? EntryType::Folder : EntryType::File;
}

// Makes `folder` / components[0..count) as folders, one level at a time.
StatusOf<std::string> make_folders(const fs::path& folder, const std::vector<std::string>& parts,
                                   std::size_t count) {
    fs::path current = folder;
    for (std::size_t i = 0; i < count; ++i) {
        current /= parts[i];
        if (::mkdir(current.c_str(), kFolderMode) == 0) continue;
        // Saved at once, because the lstat below may overwrite errno.
        const int error = errno;
        struct stat status {};
        // Entries often share parents, so a folder that already exists is fine. lstat does not
        // follow links, so a link to a folder is not accepted in its place.
        if (error == EEXIST && ::lstat(current.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        return Err{fmt::format("could not create {}: {}", valid_utf8(current.native()),
                               system_text(error == EEXIST ? ENOTDIR : error))};
    }
    return ok_status;
}

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// A write may take only part of the data, so the loop advances by what was written and repeats a
// call that a signal interrupted.
std::error_code write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::error_code(errno, std::generic_category());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// Copies the entry's content into `fd`, refusing more bytes than `declared` or fewer.
StatusOf<std::string> copy_entry(zip* archive, zip_uint64_t index, std::string_view name,
                                 zip_uint64_t declared, int fd) {
    // The owner closes the entry on every return path below.
    std::unique_ptr<zip_file_t, ZipFileClose> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return Err{fmt::format("could not read the archive entry \"{}\": {}", name,
                               libzip_text(zip_get_error(archive)))};
    char buffer[64 * 1024];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0)
            return Err{fmt::format("could not read the archive entry \"{}\": {}", name,
                                   libzip_text(zip_file_get_error(entry.get())))};
        total += static_cast<zip_uint64_t>(got);
        // Tested before the write, so no byte of a chunk that passes the limit reaches the file:
        // with 100 declared and 120 read, nothing of that chunk is written. Stopping here also
        // keeps `total` from wrapping.
        if (total > declared)
            return Err{
                fmt::format("the archive entry \"{}\" holds more than its header declares", name)};
        if (auto error = write_all(fd, buffer, static_cast<std::size_t>(got)))
            return Err{fmt::format("could not write \"{}\": {}", name, system_text(error.value()))};
    }
    if (total != declared)
        return Err{
            fmt::format("the archive entry \"{}\" holds less than its header declares", name)};
    return ok_status;
}

StatusOf<std::string> unpack_file(zip* archive, zip_uint64_t index, std::string_view name,
                                  const fs::path& target) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Without the size flag `stat.size` carries no usable value, and copy_entry would have no
    // limit to hold the content to.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return Err{fmt::format("could not read the header of the archive entry \"{}\"", name)};
    int fd;
    do {
        // O_NOFOLLOW makes the open fail when the last component is a link; make_folders has
        // already checked the parents. O_TRUNC lets a later entry with the same name replace the
        // earlier content.
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                    kFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Err{fmt::format("could not create {}: {}", valid_utf8(target.native()),
                               system_text(errno))};
    auto copied = copy_entry(archive, index, name, stat.size, fd);
    // The descriptor is closed whether or not the copy succeeded. A close error is reported only
    // after a good copy, so it never hides the first failure.
    if (::close(fd) != 0 && copied)
        return Err{
            fmt::format("could not write {}: {}", valid_utf8(target.native()), system_text(errno))};
    return copied;
}

}  // namespace

// The sum stops at the top of the range: with UINT64_MAX - 5 so far, a size of 10 gives
// UINT64_MAX, where plain addition would wrap to 4 and pass the limit.
std::uint64_t declared_unpacked_size(zip* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::uint64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) continue;
        if ((stat.valid & ZIP_STAT_SIZE) == 0) continue;
        // Sizes are 64-bit in the format; saturate instead of wrapping.
        total = stat.size > UINT64_MAX - total ? UINT64_MAX : total + stat.size;
    }
    return total;
}

// unpack_archive does not apply these limits itself, so a caller has to ask here first. The count
// is tested before the sizes are summed, which spares the walk over an oversized directory.
std::optional<std::string_view> unpack_limit_broken(zip* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // one.
    if (count > 0 && static_cast<std::uint64_t>(count) > kMaxArchiveEntries)
        return kArchiveTooManyEntries;
    if (declared_unpacked_size(archive) > kMaxUnpackedBytes) return kArchiveTooLarge;
    return std::nullopt;
}

// "a\./b//c.txt" gives a, b and c.txt. The result can be empty, as for "./", and the caller must
// handle that.
Result<std::vector<std::string>, std::string> safe_entry_components(std::string_view name) {
    const auto refuse = [&](std::string_view why) {
        return Err{fmt::format("the archive entry \"{}\" {}", valid_utf8(name), why)};
    };
    if (name.empty()) return refuse("has no name");
    if (is_separator(name.front())) return refuse("has an absolute path");
    if (starts_with_drive(name)) return refuse("names a drive");
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is inclusive, so a name ending in a separator gets one more pass with an empty
    // part, which is dropped. `end + 1` then moves past the size and ends the loop.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        const std::string_view part = name.substr(start, end - start);
        // Only a part that is exactly ".." is refused; "..a" is an ordinary name.
        if (part == "..") return refuse("leads out of the folder with \"..\"");
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

StatusOf<std::string> unpack_archive(zip* archive, const fs::path& folder) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t signed_index = 0; signed_index < count; ++signed_index) {
        const auto index = static_cast<zip_uint64_t>(signed_index);
        const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (raw_name == nullptr)
            return Err{fmt::format("could not read the name of archive entry {}: {}", index,
                                   libzip_text(zip_get_error(archive)))};
        const std::string_view name = raw_name;
        // Name and type are both checked before anything is created for this entry, so a refused
        // entry leaves nothing of its own behind.
        auto parts = safe_entry_components(name);
        if (!parts) return Err{std::move(parts).error()};
        auto type = entry_type(archive, index, name);
        if (!type) return Err{std::move(type).error()};
        if (parts->empty()) {
            if (*type == EntryType::Folder) continue;  // "./": the folder itself
            return Err{fmt::format("the archive entry \"{}\" has no file name", name)};
        }
        if (*type == EntryType::Folder) {
            if (auto made = make_folders(folder, *parts, parts->size()); !made) return made;
            continue;
        }
        // An archive need not list its folders, so the parents are made here: "a/b/c.txt" makes a
        // and a/b. `parts` is not empty at this point, so the subtraction cannot wrap.
        if (auto made = make_folders(folder, *parts, parts->size() - 1); !made) return made;
        fs::path target = folder;
        // The target is joined from the checked parts, not the raw name, which may still hold "\"
        // or "." steps.
        for (const std::string& part : *parts) target /= part;
        if (auto written = unpack_file(archive, index, name, target); !written) return written;
    }
    return ok_status;
}

}  // namespace tovrin::mods
