#include "core/moddb/cache.h"

#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/describe/json.h"
#include "core/fsutil.h"
#include "core/text/ascii.h"

namespace tovrin::moddb {

namespace {

std::string cleaned_segment(std::string_view name, std::string_view fallback) {
    std::string cleaned = sanitize_file_name(name, fallback);
    if (cleaned == "." || cleaned == "..") return std::string(fallback);
    return cleaned;
}

// The object and its `fetchedMs`, or nothing when the file is not a usable stamped value.
std::optional<std::pair<double, json::Json>> read_stamped_file(const std::filesystem::path& path,
                                                               bool data_required) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return std::nullopt;
    auto root = json::parse_json(*bytes, json::DuplicateKeys::Reject);
    if (!root || !root->is_object()) return std::nullopt;
    const auto fetched = root->find("fetchedMs");
    if (fetched == root->end() || !fetched->is_number()) return std::nullopt;
    const double fetched_ms = fetched->get<double>();
    const auto data = root->find("data");
    if (data == root->end()) {
        if (data_required) return std::nullopt;
        return std::pair{fetched_ms, json::Json()};
    }
    return std::pair{fetched_ms, std::move(*data)};
}

template <class T>
std::optional<Stamped<T>> read_typed(const std::filesystem::path& path) {
    auto stamped = read_stamped_file(path, true);
    if (!stamped) return std::nullopt;
    auto data = from_json<T>(stamped->second);
    if (!data) return std::nullopt;
    return Stamped<T>{stamped->first, std::move(data).value()};
}

// Game versions cached by earlier releases of the manager may carry a leading "v" ("v1.17.4")
// where the Mod DB's own names have none; the browser matches and shows them by name.
void drop_version_letter(std::string& name) {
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
    return mod_records_folder(folder) / (cleaned_segment(ascii_lowercase(mod_id), "mod") + ".json");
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
    const auto temporary = unique_temporary_path(target);
    if (auto written = write_file_synced(temporary, json::write_compact(stamped)); !written) {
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
    return write_stamped(mod_record_path(folder, mod_id), record ? *record : json::Json(),
                         fetched_ms);
}

std::optional<Stamped<std::vector<ModDbListEntry>>> read_catalogue_cache(
    const std::filesystem::path& folder, std::string_view key) {
    return read_typed<std::vector<ModDbListEntry>>(keyed_cache_path(folder, key));
}

std::optional<Stamped<std::vector<NamedTag>>> read_game_versions_cache(
    const std::filesystem::path& folder) {
    auto versions = read_typed<std::vector<NamedTag>>(keyed_cache_path(folder, game_versions_key));
    if (versions)
        for (NamedTag& version : versions->data) drop_version_letter(version.name);
    return versions;
}

std::optional<Stamped<std::vector<std::uint32_t>>> read_id_list_cache(
    const std::filesystem::path& folder, std::string_view key) {
    return read_typed<std::vector<std::uint32_t>>(keyed_cache_path(folder, key));
}

std::optional<Stamped<ThumbMap>> read_thumbnails_cache(const std::filesystem::path& folder) {
    return read_typed<ThumbMap>(keyed_cache_path(folder, thumbnails_key));
}

std::optional<Stamped<json::Json>> read_stamped(const std::filesystem::path& folder,
                                                std::string_view mod_id) {
    auto stamped = read_stamped_file(mod_record_path(folder, mod_id), false);
    if (!stamped) return std::nullopt;
    return Stamped<json::Json>{stamped->first, std::move(stamped->second)};
}

}  // namespace tovrin::moddb
