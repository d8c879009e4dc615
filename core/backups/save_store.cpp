// Hashing saves and copying them into the saves store.

#include "core/backups/save_store.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/fsutil.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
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

// Feeds the file's bytes to the hash (and to `copy_to` when given); returns its length.
Result<std::uint64_t> hash_file_bytes(Sha256& state, const fs::path& file, const fs::path* copy_to,
                                      char* buffer) {
    Fd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) return Err{path_io_error(file, os_io_source(errno))};
    std::optional<Fd> target;
    if (copy_to) {
        target.emplace(
            ::open(copy_to->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (target->get() < 0) return Err{path_io_error(*copy_to, os_io_source(errno))};
    }
    std::uint64_t length = 0;
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, kCopyBuffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Err{path_io_error(file, os_io_source(errno))};
        }
        if (got == 0) break;
        update(state, std::string_view(buffer, static_cast<std::size_t>(got)));
        length += static_cast<std::uint64_t>(got);
        for (ssize_t done = 0; target && done < got;) {
            const ssize_t put =
                ::write(target->get(), buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return Err{path_io_error(*copy_to, os_io_source(errno))};
            }
            done += put;
        }
    }
    return length;
}

struct TreeEntry {
    std::string key;  // the full path upper-cased, the order of the hash
    fs::path path;
    std::string relative;
};

std::string upper_case_full(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string relative_text(const fs::path& root, const fs::path& path) {
    std::string text = path_text(path.lexically_relative(root));
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

Status collect_tree(const fs::path& root, std::vector<TreeEntry>& folders,
                    std::vector<TreeEntry>& files) {
    std::vector<fs::path> stack{root};
    while (!stack.empty()) {
        const fs::path folder = std::move(stack.back());
        stack.pop_back();
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        if (error) return Err{path_io_error(folder, error)};
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            std::error_code status_error;
            const fs::file_status own = entries->symlink_status(status_error);
            if (status_error) continue;
            const fs::path& path = entries->path();
            TreeEntry entry{upper_case_full(path_text(path)), path, relative_text(root, path)};
            if (fs::is_directory(own)) {
                stack.push_back(path);
                folders.push_back(std::move(entry));
            } else if (fs::is_regular_file(own)) {
                files.push_back(std::move(entry));
            }
        }
        if (error) return Err{path_io_error(folder, error)};
    }
    const auto by_key = [](const TreeEntry& a, const TreeEntry& b) { return a.key < b.key; };
    std::stable_sort(folders.begin(), folders.end(), by_key);
    std::stable_sort(files.begin(), files.end(), by_key);
    return ok_status;
}

Result<SaveDigest> hash_folder(const fs::path& save, const fs::path* copy_to, char* buffer) {
    std::vector<TreeEntry> folders, files;
    if (auto collected = collect_tree(save, folders, files); !collected)
        return Err{std::move(collected).error()};
    std::error_code error;
    if (copy_to) {
        fs::create_directories(*copy_to, error);
        if (error) return Err{path_io_error(*copy_to, error)};
    }
    Sha256 state;
    for (const TreeEntry& folder : folders) {
        update(state, "D:");
        update(state, folder.relative);
        if (copy_to) {
            const fs::path target = *copy_to / folder.path.lexically_relative(save);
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

Result<SaveDigest> hash_save(const fs::path& save, bool is_directory, const fs::path* copy_to) {
    const auto buffer = std::make_unique<char[]>(kCopyBuffer);
    if (is_directory) return hash_folder(save, copy_to, buffer.get());
    Sha256 state;
    auto length = hash_file_bytes(state, save, copy_to, buffer.get());
    if (!length) return Err{std::move(length).error()};
    return SaveDigest{state.final_hex(), *length};
}

namespace {

// Whether the store entry at `entry` still holds the bytes its name promises.
bool entry_holds(const fs::path& entry, const SaveRef& ref) {
    auto digest = hash_save(entry, ref.is_directory);
    return digest && digest->hash == ref.hash && static_cast<double>(digest->size) == ref.size;
}

}  // namespace

Result<SaveRef> store_save(const fs::path& backups_dir, const fs::path& save,
                           const std::string& name, bool is_directory, bool likely_stored) {
    SaveRef ref{name, "", is_directory, 0};
    if (likely_stored) {
        // Hashed only: most saves of a later backup are in the store already.
        auto digest = hash_save(save, is_directory);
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
    remove_path(temporary).ok();
    auto copied = hash_save(save, is_directory, &temporary);
    if (!copied) {
        remove_path(temporary).ok();
        return Err{std::move(copied).error()};
    }
    ref.hash = copied->hash;
    ref.size = static_cast<double>(copied->size);
    const fs::path entry = saves_store_path(backups_dir, ref);
    if (exists_no_follow(entry) && entry_holds(entry, ref)) {
        remove_path(temporary).ok();
        return ref;
    }
    // A damaged entry is replaced by the good copy; older backups naming it are mended with it.
    remove_path(entry).ok();
    fs::rename(temporary, entry, error);
    if (error) {
        remove_path(temporary).ok();
        return Err{path_io_error(entry, error)};
    }
    return ref;
}

}  // namespace tovrin::backups
