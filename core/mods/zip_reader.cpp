/*
 * Opens a path as a libzip archive, lists and matches its entry names, and copies one entry into
 * memory. Ownership moves in steps: descriptor to FILE, FILE to zip source, source to archive, and
 * ZipArchive finally releases the whole chain. A caller lists the names, picks one with
 * find_zip_entry and passes that exact spelling to read_zip_entry, since normalised names serve
 * only for comparing. Failures come back as text, copied out of libzip's error objects before
 * those are released.
 */
#include "core/mods/zip_reader.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "core/core_error.h"
#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace {

constexpr std::size_t kReadBufferSize = 8 * 1024;

std::string zip_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Uses the error up: the text is copied first because finishing the error may free the string
// behind it. Callers must not finish the same error again.
std::string zip_error_text(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

std::string_view last_segment(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Whether the entry claims to inflate further than any manifest or icon plausibly does.
bool implausible_inflation(const zip_stat_t& stat) {
    // Without both the compressed size and the method no ratio can be judged, so only the caller's
    // cap applies.
    if (!(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD)) return false;
    if (stat.comp_method == ZIP_CM_STORE || stat.size <= kInflationCheckFloor) return false;
    // The zero test comes first to keep the division defined. The quotient is rounded down:
    // 1,100,999 bytes from 1,000 gives 1100 and passes, while 1,101,000 gives 1101 and is refused.
    return stat.comp_size == 0 || stat.size / stat.comp_size > kMaxInflationRatio;
}

// The file opened for reading, or the system's error text. Opening does not block on a named
// pipe, and anything but a regular file is refused as not a zip archive.
Result<std::FILE*, std::string> open_regular_file(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Err{os_io_source(errno).text};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Closing may overwrite errno, so it is saved first.
        const int saved = errno;
        ::close(fd);
        return Err{os_io_source(saved).text};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Err{zip_error_text(ZIP_ER_NOZIP)};
    }
    // Non-blocking mode was wanted only for the open itself; later reads should behave as ordinary
    // blocking ones.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success the FILE owns the descriptor; on failure it is still ours to close.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int saved = errno;
        ::close(fd);
        return Err{os_io_source(saved).text};
    }
    // The buffer must be set before the first read; with a null pointer the C library provides the
    // memory.
    std::setvbuf(file, nullptr, _IOFBF, kReadBufferSize);
    return file;
}

}  // namespace

void ZipArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

Result<ZipArchive, std::string> open_zip_archive(const std::filesystem::path& path) {
    auto file = open_regular_file(path);
    if (!file.ok()) return Err{std::move(file).error()};

    zip_error_t error;
    zip_error_init(&error);
    // The source owns the file from here on and closes it when it is freed.
    zip_source_t* source = zip_source_filep_create(*file, 0, -1, &error);
    // No source took the file over, so it has to be closed here.
    if (source == nullptr) {
        std::fclose(*file);
        return Err{zip_error_text(&error)};
    }
    // On success the archive takes over the source. On failure the source remains ours, and
    // freeing it also closes the file.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        return Err{zip_error_text(&error)};
    }
    zip_error_fini(&error);
    return ZipArchive(archive);
}

std::vector<std::string> zip_entry_names(const ZipArchive& archive) {
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        // Skipping a nameless entry shifts later positions, so an index into this list need not be
        // libzip's index. read_zip_entry therefore looks entries up by name.
        if (name != nullptr) names.emplace_back(name);
    }
    return names;
}

std::string normalize_zip_name(std::string_view name) {
    std::string text(trim_white_space(name));
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    // A view into text, which must stay unchanged while the prefixes are cut. For example "
    // .\Art\Icon.PNG" becomes "./Art/Icon.PNG", then "Art/Icon.PNG", and finally "art/icon.png".
    std::string_view rest = text;
    while (rest.substr(0, 2) == "./") rest.remove_prefix(2);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    return lower_case_full(rest);
}

std::optional<std::string> find_zip_entry(const std::vector<std::string>& names,
                                          std::string_view wanted) {
    const std::string target = normalize_zip_name(wanted);
    if (target.empty()) return std::nullopt;

    // Kept for the second pass, so no name is normalised twice. The first pass must finish before
    // that one starts, because a full match late in the archive beats an earlier match on the file
    // name alone.
    std::vector<std::string> normalized;
    normalized.reserve(names.size());
    for (const auto& name : names) {
        normalized.push_back(normalize_zip_name(name));
        if (normalized.back() == target) return name;
    }
    // A manifest inside the archive's one top-level folder, or an icon anywhere in it.
    const std::string_view target_file = last_segment(target);
    // Only file names count here: a wanted "art/icon.png" also accepts "Other/Icon.png".
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && names[i].back() == '/') continue;
        if (last_segment(normalized[i]) == target_file) return names[i];
    }
    return std::nullopt;
}

Result<std::string, std::string> read_zip_entry(const ZipArchive& archive, const std::string& name,
                                                std::uint64_t cap) {
    zip_t* za = archive.get();
    const zip_int64_t index = zip_name_locate(za, name.c_str(), 0);
    if (index < 0) return Err{std::string(zip_strerror(za))};

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return Err{std::string(zip_strerror(za))};
    // An entry of unknown size counts as one byte over the cap and is refused.
    const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) ? stat.size : cap + 1;
    if (declared > cap || implausible_inflation(stat))
        return Err{fmt::format("{} is too large", name)};

    zip_file_t* file = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) return Err{std::string(zip_strerror(za))};

    // Allocated only after the cap check, so the archive's own figure cannot demand more than cap
    // bytes.
    std::string bytes(static_cast<std::size_t>(declared), '\0');
    std::size_t filled = 0;
    for (;;) {
        // One byte of room beyond the declared size, so that the end of the entry (where libzip
        // checks the CRC) is always reached.
        char spare;
        // An empty entry goes straight to the spare byte, as does one whose declared bytes have
        // all arrived.
        char* into = filled < bytes.size() ? bytes.data() + filled : &spare;
        const std::size_t room = filled < bytes.size() ? bytes.size() - filled : 1;
        const zip_int64_t got = zip_fread(file, into, room);
        if (got < 0) {
            std::string text = zip_file_strerror(file);
            zip_fclose(file);
            return Err{std::move(text)};
        }
        if (got == 0) break;
        if (filled >= bytes.size()) break;  // more than declared: keep what the cap allows
        filled += static_cast<std::size_t>(got);
    }
    // Closing returns an error code, not a flag, so a failure here still discards the bytes
    // already read.
    const int closed = zip_fclose(file);
    if (closed != 0) return Err{zip_error_text(closed)};
    // An entry that ended early is cut to what arrived, leaving no zero padding.
    bytes.resize(filled);
    return bytes;
}

}  // namespace tovrin::mods
