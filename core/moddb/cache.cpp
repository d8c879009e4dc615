/*
 * Turns cache keys and mod ids into file paths and moves stamped values between those files and
 * memory. Thumbnails and mod records are read through a whole parsed Document, lists through a
 * piecewise reader whose runs are converted in separate slots and then joined. Both ways of
 * writing fill a temporary file in the target's folder and rename it only after the write has
 * succeeded, removing it when a step fails. The functions share no mutable state, and a damaged
 * file and an absent one both come back as an empty optional.
 */
#include "core/moddb/cache.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/describe/json.h"
#include "core/describe/json_text.h"
#include "core/fsutil.h"
#include "core/fsutil/owned_fd.h"
#include "core/fsutil/synced_output.h"
#include "core/json/document.h"
#include "core/json/document_file.h"
#include "core/json/piecewise_object.h"
#include "core/text/ascii.h"

namespace tovrin::moddb {

namespace {

// "." and ".." give the fallback even if the sanitizer lets them through, because as path
// components they name folders, not files.
std::string cleaned_segment(std::string_view name, std::string_view fallback) {
    std::string cleaned = sanitize_file_name(name, fallback);
    if (cleaned == "." || cleaned == "..") return std::string(fallback);
    return cleaned;
}

// The stamped value of a whole file: its `fetchedMs` and its `data` (null when missing and not
// required), read while the Document lives. Nothing when the file is not a usable stamped value.
template <class Read>
auto read_stamped_document(const std::filesystem::path& path, bool data_required, Read read)
    -> decltype(read(0.0, json::Value())) {
    const auto document = json::read_document_file(path, json::DuplicateKeys::Reject);
    if (!document) return std::nullopt;
    const json::Value root = document->root();
    if (!root.is_object()) return std::nullopt;
    const auto fetched = root.find("fetchedMs");
    if (!fetched || !fetched->is_number()) return std::nullopt;
    const auto data = root.find("data");
    if (!data && data_required) return std::nullopt;
    // The callback has to build a result of its own here: the value belongs to document, which is
    // destroyed when this function returns.
    return read(fetched->get_double(), data ? *data : json::Value());
}

// A keyed file whose data is a list, read in runs straight from the file (piecewise_object.h),
// several side by side, so that neither the file's text nor a Document of all of it is held
// beside the records.
constexpr std::size_t run_bytes = std::size_t{64} << 10;
// Also the number of slots in read_list, so valid slot numbers are 0 to 7.
constexpr std::size_t runs_at_once = 8;

// The visitor's callbacks split the work: member picks up the stamp, elements converts one run
// into its slot, and runs_done moves the finished slots into the result. One record that does not
// convert makes its callback return false, and the list is then given up as a whole.
template <class T>
std::optional<Stamped<std::vector<T>>> read_list(const std::filesystem::path& path) {
    std::error_code error;
    // The size is needed for the capacity guess in runs_done; a missing file already ends the read
    // here.
    const auto file_bytes = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::optional<double> fetched_ms;
    bool has_data = false;
    std::vector<T> data;
    json::PiecewiseVisitor visitor;
    visitor.array_key = "data";
    visitor.duplicates = json::DuplicateKeys::Reject;
    // Members other than the two known ones are accepted and ignored. A "data" that arrives here,
    // or a stamp that is not a number, refuses the file.
    visitor.member = [&](std::string_view key, json::Value value) {
        if (key == "data") return false;  // not a list
        if (key != "fetchedMs") return true;
        if (!value.is_number()) return false;
        fetched_ms = value.get_double();
        return true;
    };
    visitor.run_bytes = run_bytes;
    visitor.runs_at_once = runs_at_once;
    struct Slot {
        std::vector<T> run;
        std::size_t text_bytes = 0;
    };
    // Each run is stored in a slot of its own and the vector is never resized while reading, so
    // conversions on different threads do not touch the same element.
    std::vector<Slot> slots(runs_at_once);
    visitor.elements = [&](std::size_t slot, json::Value elements, std::size_t text_bytes) {
        auto run = from_json<std::vector<T>>(elements);
        if (!run) return false;
        slots[slot] = Slot{std::move(run).value(), text_bytes};
        return true;
    };
    // Slots are emptied in ascending number, whatever order their conversions finished in, which
    // keeps the records in sequence.
    visitor.runs_done = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto& [run, text_bytes] = slots[i];
            // Room for the whole list at once, guessed from the first run, so the records are not
            // moved over and over as the list grows.
            if (!has_data && !run.empty() && text_bytes < file_bytes)
                data.reserve(static_cast<std::size_t>(
                    static_cast<double>(file_bytes) / static_cast<double>(text_bytes) *
                    static_cast<double>(run.size()) * 1.1) + 16);
            // Set for an empty run too, so that a list without records counts as present. It also
            // limits the reservation above to the first run.
            has_data = true;
            data.insert(data.end(), std::make_move_iterator(run.begin()),
                        std::make_move_iterator(run.end()));
            // Releases the moved-from vector's storage and resets the slot before another run is
            // put there.
            slots[i] = Slot{};
        }
        return true;
    };
    // Presence is checked only after the whole read, since the stamp may come before or after the
    // list in the file.
    if (json::read_file_piecewise(path, visitor) != json::PiecewiseOutcome::Read || !fetched_ms ||
        !has_data)
        return std::nullopt;
    return Stamped<std::vector<T>>{*fetched_ms, std::move(data)};
}

constexpr std::size_t write_piece_bytes = std::size_t{1} << 20;

// Creates or truncates `path` and writes the text that `produce(text, flush)` appends, a piece
// of about write_piece_bytes at a time: `flush()` writes the text once it is that long (false
// after a failed write: stop producing), and the rest is written, synced and closed at the end.
// Io at `path` for the step that failed.
template <class Produce>
Status write_in_pieces(const std::filesystem::path& path, Produce produce) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Err{path_io_error(path, os_io_source(errno))};
    OwnedFd owned(fd);
    std::string text;
    // The spare quarter (262,144 bytes on top of 1,048,576) takes the record that carries the text
    // past the threshold, so the buffer seldom has to grow.
    text.reserve(write_piece_bytes + (write_piece_bytes >> 2));
    std::error_code failure;
    // A failure sticks: later calls return false at once, without writing again. Below the
    // threshold the call does nothing and reports success.
    const auto flush = [&] {
        if (failure) return false;
        if (text.size() < write_piece_bytes) return true;
        std::string_view rest = text;
        // A write may take fewer bytes than offered: if 300,000 of 1,048,576 go out, the loop goes
        // on with the remaining 748,576. An interrupted call is repeated with the same bytes.
        while (!rest.empty()) {
            const ssize_t put = ::write(owned.get(), rest.data(), rest.size());
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                failure = std::error_code(errno, std::generic_category());
                return false;
            }
            rest.remove_prefix(static_cast<std::size_t>(put));
        }
        // What has been written must leave the buffer, because finish_file is later handed
        // whatever text still holds.
        text.clear();
        return true;
    };
    produce(text, flush);
    // This has to come before finish_file: after a failed write the buffer still holds a piece
    // that may be partly on disk, and the producer may have stopped midway.
    if (failure) return Err{path_io_error(path, failure)};
    if (auto error = fsutil_detail::finish_file(owned.release(), text, std::nullopt))
        return Err{path_io_error(path, error)};
    return ok_status;
}

template <class T>
std::optional<Stamped<T>> read_typed(const std::filesystem::path& path) {
    return read_stamped_document(
        path, true, [](double fetched_ms, json::Value data) -> std::optional<Stamped<T>> {
            auto value = from_json<T>(data);
            if (!value) return std::nullopt;
            return Stamped<T>{fetched_ms, std::move(value).value()};
        });
}

// Game versions cached by earlier releases of the manager may carry a leading "v" ("v1.17.4")
// where the Mod DB's own names have none; the browser matches and shows them by name.
void drop_version_letter(std::string& name) {
    // "v1.17.4" and "V1.17.4" become "1.17.4". The digit test leaves names such as "vanilla"
    // alone, and the length test a lone "v".
    if (name.size() > 1 && ascii_lower(name[0]) == 'v' && name[1] >= '0' && name[1] <= '9')
        name.erase(0, 1);
}

}  // namespace

std::string game_version_catalogue_key(std::string_view game_version_id) {
    return fmt::format("catalogue-gv-{}", game_version_id);
}

std::filesystem::path keyed_cache_path(const std::filesystem::path& folder, std::string_view key) {
    return folder / (cleaned_segment(key, "data") + ".json");
}

std::filesystem::path mod_record_path(const std::filesystem::path& folder, std::string_view mod_id) {
    return mod_records_folder(folder) / mod_record_file_name(mod_id);
}

// Lower-casing comes first, so "FooMod" and "foomod" share one record file. Code that looks for a
// record by file name must use this function to get the same spelling.
std::string mod_record_file_name(std::string_view mod_id) {
    return cleaned_segment(ascii_lowercase(mod_id), "mod") + ".json";
}

std::filesystem::path mod_records_folder(const std::filesystem::path& folder) {
    return folder / "mods";
}

Status write_stamped(const std::filesystem::path& target, const json::Json& data,
                     double fetched_ms) {
    const auto parent = target.parent_path();
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return Err{path_io_error(parent, os_io_source(error))};

    json::Json stamped = json::Json::object();
    stamped["fetchedMs"] = fetched_ms;
    stamped["data"] = data;
    // Being in the target's folder, the temporary file is on the same file system, which a rename
    // requires.
    const auto temporary = unique_temporary_path(target);
    if (auto written = write_file_synced(temporary, json::write_compact(stamped)); !written) {
        // The removal reuses error and its outcome is ignored, so the caller gets the write's
        // failure and not the clean-up's.
        std::filesystem::remove(temporary, error);
        return written;
    }
    auto renamed = rename_with_retry(temporary, target);
    if (!renamed) std::filesystem::remove(temporary, error);
    return renamed;
}

Status write_catalogue_entries(const std::filesystem::path& folder, std::string_view key,
                               std::span<const ModDbListEntry> entries, double fetched_ms) {
    const auto target = keyed_cache_path(folder, key);
    const auto parent = target.parent_path();
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return Err{path_io_error(parent, os_io_source(error))};

    const auto temporary = unique_temporary_path(target);
    auto written = write_in_pieces(temporary, [&](std::string& text, const auto& flush) {
        text += "{\"fetchedMs\":";
        json::append_compact_double(text, fetched_ms);
        text += ",\"data\":[";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) text += ',';
            append_json_text(text, entries[i]);
            // Leaving early produces incomplete JSON, but write_in_pieces then returns the failure
            // and the temporary file is removed instead of renamed.
            if (!flush()) return;
        }
        text += "]}";
    });
    if (!written) {
        std::filesystem::remove(temporary, error);
        return written;
    }
    auto renamed = rename_with_retry(temporary, target);
    if (!renamed) std::filesystem::remove(temporary, error);
    return renamed;
}

Status write_keyed_cache(const std::filesystem::path& folder, std::string_view key,
                         const json::Json& data, double fetched_ms) {
    return write_stamped(keyed_cache_path(folder, key), data, fetched_ms);
}

Status write_cache_entry(const std::filesystem::path& folder, std::string_view mod_id,
                         const std::optional<json::Json>& record, double fetched_ms) {
    // An absent record is stored as null with a time stamp, so the answer "no such mod" is
    // remembered and can age like any other.
    return write_stamped(mod_record_path(folder, mod_id), record ? *record : json::Json(),
                         fetched_ms);
}

std::optional<Stamped<std::vector<ModDbListEntry>>> read_catalogue_cache(
    const std::filesystem::path& folder, std::string_view key) {
    return read_list<ModDbListEntry>(keyed_cache_path(folder, key));
}

std::optional<Stamped<std::vector<NamedTag>>> read_game_versions_cache(
    const std::filesystem::path& folder) {
    auto versions = read_list<NamedTag>(keyed_cache_path(folder, game_versions_key));
    // The letter is dropped only in the returned list; the file keeps its old names until it is
    // next written.
    if (versions)
        for (NamedTag& version : versions->data) drop_version_letter(version.name);
    return versions;
}

std::optional<Stamped<std::vector<std::uint32_t>>> read_id_list_cache(
    const std::filesystem::path& folder, std::string_view key) {
    return read_list<std::uint32_t>(keyed_cache_path(folder, key));
}

std::optional<Stamped<ThumbMap>> read_thumbnails_cache(const std::filesystem::path& folder) {
    return read_typed<ThumbMap>(keyed_cache_path(folder, thumbnails_key));
}

std::optional<Stamped<json::Json>> read_stamped(const std::filesystem::path& folder,
                                                std::string_view mod_id) {
    // A missing data member is let through here and arrives as null. The tree is built inside the
    // callback, while the parsed file still exists.
    return read_stamped_document(
        mod_record_path(folder, mod_id), false,
        [](double fetched_ms, json::Value data) -> std::optional<Stamped<json::Json>> {
            return Stamped<json::Json>{fetched_ms, data.to_tree()};
        });
}

}  // namespace tovrin::moddb
