#include "core/settings/settings_file.h"

#include <cerrno>
#include <system_error>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/settings/settings_json.h"

namespace tovrin {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Only a file that is not there means "use the defaults". A file standing where the manager
// folder should be (ENOTDIR) is a failed read like any other: the player must not be shown the
// defaults as if they were the saved settings.
bool is_missing_file(const CoreError& error) {
    const auto* io = std::get_if<CoreError::Io>(&error.detail);
    return io && io->source.kind == IoKind::NotFound && io->source.os_code != ENOTDIR;
}

}  // namespace

std::filesystem::path settings_file_path(const std::filesystem::path& manager_dir) {
    return manager_dir / settings_file_name;
}

Result<Settings> load_settings(const std::filesystem::path& manager_dir) {
    const std::filesystem::path file = settings_file_path(manager_dir);
    auto text = read_text_file(file);
    if (!text.ok()) {
        if (is_missing_file(text.error())) return default_settings();
        return Err{std::move(text).error()};
    }
    std::string_view content = *text;
    while (content.starts_with(byte_order_mark)) content.remove_prefix(byte_order_mark.size());
    auto settings = read_settings_text(content);
    if (!settings.ok()) return Err{parse_error(file, settings.error().text())};
    return std::move(settings).value();
}

// The temporary file has a fixed name: saves are kept apart by the settings lock, and a
// temporary file left by a failed save is simply truncated and reused by the next one.
Status save_settings(const std::filesystem::path& manager_dir, const Settings& settings) {
    std::error_code error;
    std::filesystem::create_directories(manager_dir, error);
    if (error) return Err{path_io_error(manager_dir, error)};

    // A linked settings file is written through the link, so that it stays linked.
    const auto target = write_target_of(settings_file_path(manager_dir));
    if (!target) return Err{target.error()};
    const std::filesystem::path temporary = target->parent_path() / settings_temp_file_name;
    if (auto written = write_file_synced(temporary, settings_file_text(settings)); !written.ok()) {
        return written;
    }
    return rename_with_retry(temporary, *target);
}

}  // namespace tovrin
