/*
 * Combines one record lookup with a scan of the mod's library folder. The two are independent: a
 * failed lookup still leaves the cached versions in the result, and an unreadable folder still
 * leaves the record's details. The lookup's error travels beside whatever was found instead of
 * replacing it.
 */
#include "core/moddb/mod_details.h"

#include <algorithm>
#include <system_error>

#include "core/moddb/compatibility.h"
#include "core/moddb/lookup.h"
#include "core/moddb/version_order.h"
#include "core/mods/install/mod_library.h"
#include "core/text/utf8.h"

namespace tovrin::moddb {

namespace fs = std::filesystem;

namespace {

// A file whose size cannot be read is still listed, with size 0.
double file_size_or_zero(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0.0 : static_cast<double>(size);
}

// The match is case-sensitive: "1.2.0.ZIP" does not count.
bool ends_with_zip(std::string_view name) {
    return name.size() >= 4 && name.substr(name.size() - 4) == ".zip";
}

bool listed(const std::vector<CachedVersion>& versions, std::string_view version) {
    return std::any_of(versions.begin(), versions.end(),
                       [&](const CachedVersion& cached) { return cached.version == version; });
}

}  // namespace

std::vector<CachedVersion> list_cached_versions(const fs::path& library,
                                                std::string_view mod_id) {
    std::vector<CachedVersion> versions;
    const fs::path folder = mods::library_mod_folder(library, mod_id);
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A folder that cannot be opened gives an empty list; an error midway ends the scan and keeps
    // the versions found so far.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = valid_utf8(entry.path().filename().native());
        // Separate from `error`, which controls the loop, so one entry whose type cannot be read
        // does not end the scan.
        std::error_code kind_error;
        if (entry.is_directory(kind_error)) {
            // A version folder without a release file adds nothing.
            if (auto file = mods::find_cached_release_file(library, mod_id, name, std::nullopt))
                versions.push_back({name, file->string(), file_size_or_zero(*file)});
        } else if (ends_with_zip(name)) {
            // Cuts the four characters of ".zip": "1.2.0.zip" becomes "1.2.0".
            std::string version = name.substr(0, name.size() - 4);
            if (!listed(versions, version))
                versions.push_back({version, entry.path().string(), file_size_or_zero(entry.path())});
        }
    }
    std::stable_sort(versions.begin(), versions.end(),
                     [](const CachedVersion& a, const CachedVersion& b) {
                         const int order = compare_newest_first(a.version, b.version);
                         if (order != 0) return order < 0;
                         // Directory order is unspecified, so versions that rank equal but are
                         // spelled differently are ordered by text to keep the list repeatable.
                         return a.version < b.version;
                     });
    return versions;
}

ModDbDetails mod_details(const ModDbClient& client, const DetectedEnvironment& environment,
                         const std::string& mod_id, bool force) {
    ModDbDetails details;
    auto lookup = lookup_mod(client, mod_id, force);
    if (lookup.record) {
        const json::Json& data = lookup.record->data;
        details.info = release_for_target_game(data, lookup.record->fetchedMs, mod_id,
                                               environment, client.base_address());
        // The data is JSON null when the Mod DB answered without a mod, so the description is
        // looked for only in an object.
        if (data.is_object())
            if (const auto text = data.find("text"); text != data.end() && text->is_string())
                details.descriptionHtml = text->get<std::string>();
    }
    details.cachedVersions = list_cached_versions(client.library_folder(), mod_id);
    details.error = std::move(lookup.error);
    return details;
}

}  // namespace tovrin::moddb
