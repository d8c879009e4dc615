// Listing the configuration files under "ModConfig" (and two levels of folders below it) with
// the installed mod each most likely belongs to: first by the previous major version's record of
// config paths ("TovrinModConfigPaths.json" in the manager folder), then by comparing the file's
// stem and top folder with the mods' ids and names.
//
// Never fails: unreadable folders, entries and record files are skipped. Blocks on the folder
// listings; no state, no lock, any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/mods/configs/config_types.h"
#include "core/mods/installed_mod.h"

namespace tovrin::mods {

inline constexpr std::string_view kLegacyConfigPathsFile = "TovrinModConfigPaths.json";

// The text's letters and digits (Unicode Alphabetic and numeric), each fully lower-cased, in
// order; everything else dropped ("Better-Ruins 2" gives "betterruins2").
std::string keep_alphanumeric(std::string_view text);

// The records of folder/"TovrinModConfigPaths.json": for each member (in file order) whose value
// is an object with text members `directoryPath` and `fileName`, the key with ASCII letters
// lower-cased and the two joined. Empty when the file is missing, unreadable or not an object.
std::vector<LegacyConfigPath> read_legacy_config_paths(const std::filesystem::path& folder);

// Every file in ModConfig and up to two folder levels below it whose extension is "json",
// "yaml" or "yml" (ASCII case ignored), with its size and matched mod (`installed` in listing
// order; only `modId` and `name` are read), sorted by relativePath fully lower-cased (stable).
std::vector<ConfigCandidate> list_config_candidates(const std::filesystem::path& data_folder,
                                                    const std::vector<InstalledMod>& installed,
                                                    const std::vector<LegacyConfigPath>& legacy);

// The candidates of the data folder with the records of the manager folder.
std::vector<ConfigCandidate> list_mod_configs(const std::filesystem::path& data_folder,
                                              const std::filesystem::path& manager_folder,
                                              const std::vector<InstalledMod>& installed);

}  // namespace tovrin::mods
