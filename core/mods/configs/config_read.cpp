/*
 * Loads a configuration file in stages: normalize the path, read the capped text, pick the format,
 * check the syntax. A refused path or failed read is an error, while a syntax problem is stored
 * beside the text, so the caller still receives a file that does not parse. The undo copy is found
 * by the same normalized path under another folder.
 */
#include "core/mods/configs/config_read.h"

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/configs/config_check.h"
#include "core/mods/configs/config_paths.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

Result<ConfigDocument> resolve_config_path(const fs::path& data_folder,
                                           std::string_view relative_path) {
    const auto normalized = normalize_relative_path(relative_path);
    if (!normalized)
        return Err{io_error_at(fs::path(relative_path), std::string(kNotInsideModConfig),
                               IoKind::InvalidInput)};
    auto text = read_text_file(mod_config_folder(data_folder) / *normalized, kMaxConfigFileBytes);
    if (!text) return Err{std::move(text).error()};

    ConfigDocument document;
    document.relativePath = normalized->generic_string();
    const bool is_yaml = config_kind_of(*normalized);
    document.format = is_yaml ? ConfigFormat::Yaml : ConfigFormat::Json;
    auto checked = parse_yaml_config(is_yaml, *text);
    if (checked) {
        // The outer test means the syntax is valid; the inner one is false for YAML, which leaves
        // `tree` unset.
        if (*checked) document.tree = json::write_compact(**checked);
    } else {
        document.parseError = std::move(checked).error();
    }
    // Moved only now, because the check above views this same string.
    document.text = std::move(*text);
    return document;
}

std::optional<std::string> read_mod_config_text(const fs::path& folder,
                                                std::string_view relative_path) {
    const auto normalized = normalize_relative_path(relative_path);
    if (!normalized) return std::nullopt;
    auto text = read_text_file(folder / *normalized, kMaxConfigFileBytes);
    // A missing copy, an oversized one and a refused path all look alike to the caller.
    if (!text) return std::nullopt;
    return std::move(*text);
}

Result<ConfigFile> read_mod_config(const fs::path& data_folder, const fs::path& undo_folder,
                                   std::string_view relative_path) {
    auto document = resolve_config_path(data_folder, relative_path);
    if (!document) return Err{std::move(document).error()};
    return ConfigFile{std::move(*document), read_mod_config_text(undo_folder, relative_path)};
}

}  // namespace tovrin::mods
