/*
 * Turns a command call into one log line. A call passes the "plugin:" check, then its arguments
 * are copied, stripped of free text, dumped as compact JSON, masked and cut, and the result goes
 * to the process-wide logger. Raw calls skip the JSON steps and show only their byte count. The
 * caller's arguments are never changed, and a failure while building the text does not reach the
 * caller.
 */
#include "app/logging/invoke_log.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/logging/log.h"
#include "app/logging/logger.h"
#include "app/logging/secret_redaction.h"
#include "core/text/utf8.h"

namespace tovrin::log {

namespace {

constexpr std::array<std::string_view, 32> debug_level_commands{
    "app_info",          "get_environment",  "list_mods",         "reveal_mod",
    "open_mod_website",  "moddb_status",     "moddb_details",     "mod_cache_stats",
    "browse_facets",     "browse_mods",      "browse_thumbnails", "browse_card_reports",
    "manager_update",    "open_url",         "list_modlists",     "modlist_save_defaults",
    "builder_versions",  "preview_modlist",  "modlist_mod_cards", "cloud_status",
    "online_modlists",   "my_cloud_slots",   "mod_reports",       "check_play_sessions",
    "list_data_backups", "list_mod_configs", "read_mod_config",   "list_worlds",
    "open_known_folder", "log_from_ui",      "cancel_updates",    "cancel_launch"};

constexpr std::array<std::string_view, 4> free_text_keys{"text", "notes", "description", "comment"};

// A name shorter than seven characters is compared whole, since `substr` clamps its length, so an
// empty name is simply not a match.
bool is_plugin_call(std::string_view command) { return command.substr(0, 7) == "plugin:"; }

void write_invoke_line(Level level, std::string_view command, std::string_view argument_text) {
    write(level, logging_target, fmt::format("Command {} {}", echoed(command), argument_text));
}

}  // namespace

Level invoke_log_level(std::string_view command) {
    const bool frequent = std::find(debug_level_commands.begin(), debug_level_commands.end(),
                                    command) != debug_level_commands.end();
    return frequent ? Level::Debug : Level::Info;
}

void redact_text_fields(nlohmann::ordered_json& value) {
    if (value.is_array()) {
        for (auto& element : value) redact_text_fields(element);
        return;
    }
    if (!value.is_object()) return;
    for (auto& [key, member] : value.items()) {
        const bool free_text =
            std::find(free_text_keys.begin(), free_text_keys.end(), key) != free_text_keys.end();
        if (!free_text) {
            // Recursion stops at a free-text key: {"a":{"text":"hi"}} becomes {"a":{"text":"<2
            // characters>"}}, while {"notes":{"text":"hi"}} stays as it is.
            redact_text_fields(member);
        } else if (member.is_string()) {
            // The count is formatted into a new string before the assignment replaces the text it
            // was taken from.
            member =
                fmt::format("<{} characters>", char_count(member.get_ref<const std::string&>()));
        }
    }
}

std::string invoke_argument_text(const nlohmann::ordered_json& args) {
    auto copy = args;
    redact_text_fields(copy);
    const auto compact =
        copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Masking comes before cutting, because a secret cut in two might no longer be recognised and
    // its first part would stay readable.
    return echoed(redact_secrets(compact));
}

std::string invoke_raw_argument_text(std::size_t byte_count) {
    return fmt::format("<{} bytes>", byte_count);
}

std::string log_invoke_line(std::string_view command, const nlohmann::ordered_json& args) {
    return fmt::format("Command {} {}", echoed(command), invoke_argument_text(args));
}

void log_invoke(std::string_view command, const nlohmann::ordered_json& args) {
    log_invoke(command, args, invoke_log_level(command));
}

void log_invoke(std::string_view command, const nlohmann::ordered_json& args, Level level) {
    if (is_plugin_call(command)) return;
    try {
        write_invoke_line(level, command, invoke_argument_text(args));
    } catch (...) {
        // The call goes on unlogged when its line cannot be built.
    }
}

void log_invoke_raw(std::string_view command, std::size_t byte_count, Level level) {
    if (is_plugin_call(command)) return;
    try {
        write_invoke_line(level, command, invoke_raw_argument_text(byte_count));
    } catch (...) {
    }
}

}  // namespace tovrin::log
