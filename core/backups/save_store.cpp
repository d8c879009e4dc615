// Hashing saves and copying them into the saves store.

#include "core/backups/save_store.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include "core/backups/backup_sources.h"
#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/text/utf8.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

// Computes the SHA-256 of a save, a single file or a folder tree, and files a copy in the store
// under that hash. `store_save` drives it: `hash_save` chooses between one file and `hash_folder`,
// and both pass file content through `hash_file_bytes`, which can write the bytes to a copy while
// it hashes them. One hash state and one buffer serve a whole `hash_save` call. A copy is built
// under a temporary name and renamed when complete. `Fd` closes its descriptor when it goes out of
// scope, so the early returns need no clean-up.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, by then perhaps another file's.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string hex_upper(const unsigned char* digest, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xAF gives 10 and 15, so "AF". The 32 bytes of a
        // SHA-256 become 64 characters.
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 15]);
    }
    return out;
}

// SHA-256 through OpenSSL's EVP, which uses the processor's SHA instructions where it has them
// (several times the speed of a portable implementation on the saves, the bulk of a backup).
class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(context_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void update(std::string_view bytes) { EVP_DigestUpdate(context_, bytes.data(), bytes.size()); }
    // Ends the hash: call it once, with no `update` after it.
    std::string final_hex() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(context_, out, &size);
        return hex_upper(out, size);
    }

private:
    EVP_MD_CTX* context_;
};

void update(Sha256& state, std::string_view bytes) { state.update(bytes); }

Status write_all(int fd, const char* bytes, std::size_t size, std::uint64_t at,
                 const fs::path& path) {
    for (std::size_t done = 0; done < size;) {
        // `pwrite` may take fewer bytes than asked, so the loop goes on from `done`: of 100 bytes
        // for offset 1000 with 60 taken, 40 follow at 1060. The explicit offset lets the caller
        // skip holes.
        const ssize_t put = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(at + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return Err{path_io_error(path, os_io_source(errno))};
        }
        done += static_cast<std::size_t>(put);
    }
    return ok_status;
}

// Feeds the file's bytes to the hash (and to `copy_to` when given); returns its length. The holes
// of a sparse file are hashed as the zeros they read as but neither read nor written: the copy
// gets the same holes (a file system without holes fills them with zeros).
Result<std::uint64_t> hash_file_bytes(Sha256& state, const fs::path& file, const fs::path* copy_to,
                                      char* buffer) {
    // `O_NONBLOCK` keeps the open from waiting for a writer when the path is a named pipe; the
    // type check below then refuses it.
    Fd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (source.get() < 0) return Err{path_io_error(file, os_io_source(errno))};
    struct stat info {};
    // Asks the open descriptor, so type and size belong to the file that is read even when the
    // path is replaced meanwhile.
    if (::fstat(source.get(), &info) != 0) return Err{path_io_error(file, os_io_source(errno))};
    if (!S_ISREG(info.st_mode))
        return Err{io_error_at(file, "not a regular file", IoKind::InvalidInput)};
    std::optional<Fd> target;
    if (copy_to) {
        // `emplace` builds the `Fd` in place, since it can't be copied. `O_NOFOLLOW` makes the
        // open fail at a link.
        target.emplace(
            ::open(copy_to->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (target->get() < 0) return Err{path_io_error(*copy_to, os_io_source(errno))};
    }
    // `st_blocks` counts units of 512 bytes: a file of 1048576 bytes with 16 blocks holds 8192 on
    // disk and takes the sparse path.
    const bool sparse =
        static_cast<std::uint64_t>(info.st_blocks) * 512 < static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t planned = static_cast<std::uint64_t>(info.st_size);
    // The one position for source, copy and hash; the lambda and the sparse loop both advance it.
    std::uint64_t length = 0;
    // The data up to `end` (or to the end of the file), from `length` on.
    const auto copy_until = [&](std::uint64_t end) -> Status {
        while (length < end) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBuffer, end - length));
            const ssize_t got = ::pread(source.get(), buffer, want, static_cast<off_t>(length));
            if (got < 0) {
                if (errno == EINTR) continue;
                return Err{path_io_error(file, os_io_source(errno))};
            }
            // The file ended before `end`. This is no error; the caller sees it by `length`.
            if (got == 0) return ok_status;
            update(state, std::string_view(buffer, static_cast<std::size_t>(got)));
            if (target) {
                if (auto put = write_all(target->get(), buffer, static_cast<std::size_t>(got),
                                         length, *copy_to);
                    !put)
                    return put;
            }
            length += static_cast<std::uint64_t>(got);
        }
        return ok_status;
    };
    if (sparse) {
        // Built once and only read afterwards, so calls on several threads can share it.
        static const std::string zeros(kCopyBuffer, '\0');
        while (length < planned) {
            // For example, a 100 KiB file with data from 64 to 68 KiB hashes 64 KiB of zeros,
            // copies 4 KiB, then finds no more data and hashes the last 32 KiB as zeros.
            off_t data = ::lseek(source.get(), static_cast<off_t>(length), SEEK_DATA);
            if (data < 0) data = static_cast<off_t>(planned);  // only a hole is left
            const std::uint64_t hole_end =
                std::min<std::uint64_t>(static_cast<std::uint64_t>(data), planned);
            // Nothing is written for the hole; the next write starts at the new `length` and
            // leaves the gap in the copy.
            while (length < hole_end) {
                const std::uint64_t step = std::min<std::uint64_t>(kCopyBuffer, hole_end - length);
                update(state, std::string_view(zeros.data(), static_cast<std::size_t>(step)));
                length += step;
            }
            if (length >= planned) break;
            const off_t hole = ::lseek(source.get(), static_cast<off_t>(length), SEEK_HOLE);
            const std::uint64_t data_end =
                hole < 0 ? planned
                         : std::min<std::uint64_t>(static_cast<std::uint64_t>(hole), planned);
            // A file cut short while it is read may give no more bytes, and without this
            // comparison the loop could go on without progress.
            const std::uint64_t before = length;
            if (auto copied = copy_until(data_end); !copied) return Err{std::move(copied).error()};
            if (length == before) break;  // shorter than it was: what is there is all
        }
    }
    // Reads an ordinary file whole. After the sparse loop it picks up what was appended since the
    // size was taken.
    if (auto copied = copy_until(UINT64_MAX); !copied) return Err{std::move(copied).error()};
    // A hole at the end was not written, so the copy would stop at its last data; this stretches
    // it to the full length.
    if (target && ::ftruncate(target->get(), static_cast<off_t>(length)) != 0)
        return Err{path_io_error(*copy_to, os_io_source(errno))};
    return length;
}

struct TreeEntry {
    std::string key;  // the full path upper-cased, the order of the hash
    fs::path path;
    std::string relative;
};

std::string upper_case_full(const std::string& text) {
    std::string out;
    // The root locale gives the same result under any system language; Turkish rules would turn
    // "i" into a dotted capital and change the order.
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string relative_text(const fs::path& root, const fs::path& path) {
    // Only the path below the save enters the hash, so a copy in the store hashes like the
    // original elsewhere. `entry_holds` depends on that.
    std::string text = path_text(path.lexically_relative(root));
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

Status collect_tree(const fs::path& root, const fs::path* leave_out,
                    std::vector<TreeEntry>& folders, std::vector<TreeEntry>& files) {
    std::vector<fs::path> stack{root};
    while (!stack.empty()) {
        const fs::path folder = std::move(stack.back());
        stack.pop_back();
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        if (error) return Err{path_io_error(folder, error)};
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            std::error_code status_error;
            // Links are not followed: here they are neither folder nor regular file and drop out
            // of both hash and copy.
            const fs::file_status own = entries->symlink_status(status_error);
            if (status_error) continue;
            const fs::path& path = entries->path();
            // The hash and the store hold names as UTF-8 text: two other names would share one.
            if (!is_valid_utf8(path.filename().native())) return Err{not_utf8_name_error(path)};
            // Compared as a path, so `leave_out` must be spelled with the same leading part as
            // `root`. Its content is left out with it, since it is not put on the stack.
            if (leave_out && fs::is_directory(own) && path == *leave_out) continue;
            TreeEntry entry{upper_case_full(path_text(path)), path, relative_text(root, path)};
            if (fs::is_directory(own)) {
                stack.push_back(path);
                // Folders are listed too, so an empty one counts in the hash and appears in the
                // copy.
                folders.push_back(std::move(entry));
            } else if (fs::is_regular_file(own)) {
                files.push_back(std::move(entry));
            }
        }
        // An error in `increment` ends the loop like a normal end; unchecked, a partial tree would
        // be hashed as a whole one.
        if (error) return Err{path_io_error(folder, error)};
    }
    // A directory listing has no fixed order, but the hash needs one. Upper-cased keys put "b.dat"
    // before "C.dat", where plain bytes would put "C" (67) before "b" (98).
    const auto by_key = [](const TreeEntry& a, const TreeEntry& b) { return a.key < b.key; };
    std::stable_sort(folders.begin(), folders.end(), by_key);
    std::stable_sort(files.begin(), files.end(), by_key);
    return ok_status;
}

Result<SaveDigest> hash_folder(const fs::path& save, const fs::path* copy_to,
                               const fs::path* leave_out, char* buffer) {
    std::vector<TreeEntry> folders, files;
    if (auto collected = collect_tree(save, leave_out, folders, files); !collected)
        return Err{std::move(collected).error()};
    std::error_code error;
    if (copy_to) {
        fs::create_directories(*copy_to, error);
        if (error) return Err{path_io_error(*copy_to, error)};
    }
    Sha256 state;
    for (const TreeEntry& folder : folders) {
        // The prefix tells a folder "a" from an empty file "a": "D:a" against "F:a".
        update(state, "D:");
        update(state, folder.relative);
        if (copy_to) {
            const fs::path target = *copy_to / folder.path.lexically_relative(save);
            // The folders are made before the first file is copied, because `hash_file_bytes` does
            // not create parents.
            fs::create_directories(target, error);
            if (error) return Err{path_io_error(target, error)};
        }
    }
    SaveDigest digest;
    for (const TreeEntry& file : files) {
        update(state, "F:");
        update(state, file.relative);
        const fs::path target =
            copy_to ? *copy_to / file.path.lexically_relative(save) : fs::path{};
        // The content goes into the same state right after the name, so renaming a file changes
        // the hash as editing it does.
        auto length = hash_file_bytes(state, file.path, copy_to ? &target : nullptr, buffer);
        if (!length) return Err{std::move(length).error()};
        digest.size += *length;
    }
    digest.hash = state.final_hex();
    return digest;
}

bool exists_no_follow(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

Result<SaveDigest> hash_save(const fs::path& save, bool is_directory, const fs::path* copy_to,
                             const fs::path* leave_out) {
    const auto buffer = std::make_unique<char[]>(kCopyBuffer);
    if (is_directory) return hash_folder(save, copy_to, leave_out, buffer.get());
    Sha256 state;
    auto length = hash_file_bytes(state, save, copy_to, buffer.get());
    if (!length) return Err{std::move(length).error()};
    // A single file is hashed by content alone, so equal bytes give equal hashes whatever the
    // saves are called. `leave_out` plays no part here.
    return SaveDigest{state.final_hex(), *length};
}

namespace {

// Whether the store entry at `entry` still holds the bytes its name promises.
bool entry_holds(const fs::path& entry, const SaveRef& ref) {
    // Reads the entry in full. One that can't be read counts as not holding, and `store_save` then
    // replaces it.
    auto digest = hash_save(entry, ref.is_directory);
    return digest && digest->hash == ref.hash && static_cast<double>(digest->size) == ref.size;
}

}  // namespace

Result<SaveRef> store_save(const fs::path& backups_dir, const fs::path& save,
                           const std::string& name, bool is_directory, bool likely_stored,
                           const fs::path* leave_out) {
    SaveRef ref{name, "", is_directory, 0};
    // A wrong guess costs only time: with true and no intact entry the save is read again below,
    // with false a save already stored is copied and the copy dropped.
    if (likely_stored) {
        // Hashed only: most saves of a later backup are in the store already.
        auto digest = hash_save(save, is_directory, nullptr, leave_out);
        if (!digest) return Err{std::move(digest).error()};
        ref.hash = digest->hash;
        ref.size = static_cast<double>(digest->size);
        const fs::path entry = saves_store_path(backups_dir, ref);
        if (exists_no_follow(entry) && entry_holds(entry, ref)) return ref;
    }
    // Copied while hashed, so a new save is read once; the copy is named by the bytes it holds,
    // even when the save changed while it was read.
    const fs::path temporary = unique_temporary_path(
        backups_dir / kSavesStoreName /
        fmt::format("{:016X}{}", std::hash<std::string>{}(name), is_directory ? ".dir" : ".file"));
    std::error_code error;
    fs::create_directories(temporary.parent_path(), error);
    if (error) return Err{path_io_error(temporary.parent_path(), error)};
    // Remains under this name would mix with a folder copy, as `create_directories` accepts
    // folders that exist.
    remove_path(temporary).ok();
    auto copied = hash_save(save, is_directory, &temporary, leave_out);
    if (!copied) {
        remove_path(temporary).ok();
        return Err{std::move(copied).error()};
    }
    // Replaces the hash of the first pass, which differs if the save changed between the two
    // reads.
    ref.hash = copied->hash;
    ref.size = static_cast<double>(copied->size);
    const fs::path entry = saves_store_path(backups_dir, ref);
    if (exists_no_follow(entry) && entry_holds(entry, ref)) {
        remove_path(temporary).ok();
        return ref;
    }
    // A damaged entry is replaced by the good copy; older backups naming it are mended with it.
    remove_path(entry).ok();
    // The entry appears under its final name only with a complete copy in it.
    fs::rename(temporary, entry, error);
    if (error) {
        remove_path(temporary).ok();
        return Err{path_io_error(entry, error)};
    }
    return ref;
}

}  // namespace tovrin::backups
