// World ids, reading and writing "world.json", and the lock around a record's change.

#include "core/worlds/world_records.h"

#include <mutex>

#include <fmt/format.h>
#include <sodium.h>

#include "core/core_error.h"
#include "core/describe/json.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/log/core_log.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"

namespace tovrin::worlds {

namespace fs = std::filesystem;

namespace {

// Maps a save path to a folder name and keeps a JSON record in that folder. A change runs under
// one mutex: the record is read, edited by the callback, then written to a temporary file that is
// renamed over the old one. Before that write, bytes that do not parse are copied aside, because
// reading had turned them into an empty record that would otherwise replace them. Reading and
// writing find the folder through the same id, so a different id for a path means a different
// record.
constexpr std::size_t kIdStemChars = 40;
constexpr int kUnreadableCopiesPerSecond = 1000;
constexpr std::string_view kLogTarget = "tovrin_core::worlds";

// One lock for every record change: records are small and changes rare, so a single lock keeps
// the rule simple without costing anything.
std::mutex& record_change_mutex() {
    // A function-local static is built on first use, and that initialisation is thread-safe.
    static std::mutex mutex;
    return mutex;
}

// Cuts to 40 characters before replacing and trimming, so a space left at the cut is trimmed too.
// Whole code points are copied, never part of a UTF-8 sequence: "Été: 2" becomes "Été_ 2".
std::string id_stem(const fs::path& save) {
    const std::string stem = path_text(save.filename().empty() ? fs::path{} : save.stem());
    const std::string head = take_chars(stem, kIdStemChars);
    std::string out;
    std::size_t pos = 0;
    while (pos < head.size()) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(head, pos);
        if (mods::is_alphabetic(cp) || mods::is_numeric(cp) || cp == U' ' || cp == U'-' ||
            cp == U'_') {
            out.append(head, start, pos - start);
        } else {
            out.push_back('_');
        }
    }
    const std::size_t first = out.find_first_not_of(' ');
    // A stem of spaces alone, or an empty one, ends here; world_record_id then uses the digits
    // alone.
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Four digest bytes give eight digits. The text is normalised first, so "C:\Saves\A.vcdbs" and
// "c:/saves/a.vcdbs" give the same digits. Changing any step here would give existing saves new
// folder names and leave their records behind.
std::string path_digest_digits(const fs::path& save) {
    std::string text = path_text(save);
    for (char& c : text)
        if (c == '\\') c = '/';
    const std::string lowered = mods::lower_case_full(text);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(lowered.data()),
                       lowered.size());
    return fmt::format("{:02x}{:02x}{:02x}{:02x}", digest[0], digest[1], digest[2], digest[3]);
}

// Shared by reading and by the check before a write, so both agree on which bytes count as a
// record. Broken JSON, a repeated key and a value that does not fit WorldRecord all come back as
// error text.
Result<WorldRecord, std::string> parse_world_record(std::string_view bytes) {
    auto parsed = json::parse_json(bytes, json::DuplicateKeys::Reject);
    if (!parsed) return Err{parsed.error().text()};
    return from_json<WorldRecord>(*parsed);
}

// Keeps the bytes of an existing "world.json" that does not read before it is replaced. Fails
// when the file exists but can't be read, so that the write leaves it alone.
Status keep_unreadable_record(const fs::path& record_file) {
    auto bytes = read_file_bytes(record_file);
    if (!bytes) {
        // No file means nothing to keep; any other read error stops the write.
        if (bytes.error().io_kind() == IoKind::NotFound) return ok_status;
        return Err{std::move(bytes).error()};
    }
    if (parse_world_record(*bytes).ok()) return ok_status;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::string name = unreadable_record_copy_name(local);
    // A false result means the name is taken, so the next number is tried; an existing copy is not
    // overwritten. After 1000 taken names the error makes the write fail.
    for (int number = 1; number <= kUnreadableCopiesPerSecond; ++number) {
        std::string numbered = name;
        // The 5 is the length of ".json": the second copy within one second becomes
        // "world.unreadable-20240305-070809-2.json".
        if (number > 1) numbered.insert(name.size() - 5, fmt::format("-{}", number));
        auto created = create_new_file_synced(record_file.parent_path() / numbered, *bytes);
        if (!created) return Err{std::move(created).error()};
        if (*created) return ok_status;
    }
    return Err{io_error_at(record_file.parent_path() / name, "no free name for a copy of the record",
                           IoKind::AlreadyExists)};
}

}  // namespace

fs::path world_backups_folder(const fs::path& manager_dir) {
    return manager_dir / kWorldBackupsFolderName;
}

// The digits keep saves with the same file name in different folders apart.
std::string world_record_id(const fs::path& save) {
    std::string stem = id_stem(save);
    std::string digits = path_digest_digits(save);
    if (stem.empty()) return digits;
    return stem + "-" + digits;
}

fs::path world_folder(const fs::path& records_dir, const fs::path& save) {
    return records_dir / world_record_id(save);
}

bool is_plain_copy_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The colon covers drive prefixes such as "C:x". A zero byte would end the name early in calls
    // that take C strings. Dots inside a name are fine: "a..b" passes.
    return name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give "202403". keep_unreadable_record
// relies on the ".json" ending.
std::string unreadable_record_copy_name(const std::tm& local) {
    return fmt::format("world.unreadable-{:04}{:02}{:02}-{:02}{:02}{:02}.json",
                       local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec);
}

WorldRecord read_world_record(const fs::path& records_dir, const fs::path& save) {
    const fs::path file = world_folder(records_dir, save) / kWorldRecordFileName;
    WorldRecord record;
    if (auto bytes = read_file_bytes(file)) {
        auto parsed = parse_world_record(*bytes);
        if (parsed) {
            record = std::move(parsed).value();
        } else {
            core_log::line(core_log::Level::Warn, kLogTarget, "Could not read {}: {}",
                           path_text(file), parsed.error());
        }
    }
    // Set last, so it replaces whatever path the file held.
    record.save_path = path_text(save);
    return record;
}

std::string write_world_record_json(const WorldRecord& record) {
    return json::write_pretty(to_json(record));
}

// Takes no lock and uses one fixed temporary name per folder, so writers of the same record must
// not overlap; change_world_record ensures this for its callers.
Status write_world_record(const fs::path& records_dir, const fs::path& save,
                          const WorldRecord& record) {
    const fs::path folder = world_folder(records_dir, save);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Err{path_io_error(folder, error)};

    WorldRecord stored = record;
    stored.save_path = path_text(save);
    // Works on the copy, so the caller's record keeps its matches.
    for (WorldLaunch& launch : stored.launches) launch.matched.reset();

    const fs::path file = folder / kWorldRecordFileName;
    // Must come before the rename, which replaces the old bytes.
    if (auto kept = keep_unreadable_record(file); !kept) return kept;
    const fs::path temporary = folder / "world.json.tmp";
    if (auto written = write_file_synced(temporary, write_world_record_json(stored)); !written)
        return written;
    // The temporary file is in the same folder, so the rename stays within one file system. A
    // failure before this point leaves "world.json" as it was.
    return rename_with_retry(temporary, file);
}

// The mutex is not recursive, so `change` must not call change_world_record itself, even for
// another save.
Status change_world_record(const fs::path& records_dir, const fs::path& save,
                           const std::function<bool(WorldRecord&)>& change) {
    std::lock_guard lock(record_change_mutex());
    WorldRecord record = read_world_record(records_dir, save);
    if (!change(record)) return ok_status;
    return write_world_record(records_dir, save, record);
}

}  // namespace tovrin::worlds
