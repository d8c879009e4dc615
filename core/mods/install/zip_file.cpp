/*
 * Opens the file with plain system calls before libzip sees it, so that only a regular file
 * reaches the archive parser and each failure is told apart by where it arose. Every failure path
 * closes the descriptor here; on success it belongs to the archive that the returned handle owns.
 */
#include "core/mods/install/zip_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace tovrin::mods {

// zip_discard closes the archive without writing anything back.
void ZipClose::operator()(zip* archive) const { zip_discard(archive); }

Result<ZipHandle, ZipOpenError> open_zip_for_install(const std::filesystem::path& path,
                                                     bool check_consistency) {
    int fd;
    // A signal can interrupt open, so EINTR means try again. O_NONBLOCK keeps a named pipe without
    // a writer from hanging here.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Err{ZipOpenError{true, os_io_source(errno)}};

    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Err{ZipOpenError{false, IoSource{IoKind::InvalidData, "Not a zip archive", 0}}};
    }
    int error_code = 0;
    zip* archive = zip_fdopen(fd, check_consistency ? ZIP_CHECKCONS : 0, &error_code);
    if (archive == nullptr) {
        ::close(fd);  // zip_fdopen leaves the descriptor open when it fails
        zip_error_t error;
        zip_error_init_with_code(&error, error_code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Err{ZipOpenError{false, IoSource{IoKind::InvalidData, std::move(text), 0}}};
    }
    return ZipHandle(archive);
}

}  // namespace tovrin::mods
