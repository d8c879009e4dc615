// The shell's path helpers for the page ("plugin:path|…"): known folders, and joining,
// normalising and splitting paths. Paths are this system's (POSIX) paths, compared and built
// lexically: nothing here touches the disk except `resolve`, which starts from the working folder.
//
// Pure functions apart from that; any thread.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tovrin::shell {

// The folders `resolve_directory` knows, by the names the page passes as `directory`
// ("Home", "Config", "AppData", …). Empty where the system has none.
struct KnownFolders {
    std::string home, config, data, cache, runtime, temp, executable_folder;
    std::string desktop, documents, downloads, music, pictures, public_share, templates, videos;
    std::string identifier;  // the application's, under which the App… folders live
};

// Runs the path operation `operation` ("join", "dirname", …) with the page's arguments; the
// reply value, or the refusal text. Fails with "unknown path operation {}" for any other name.
Result<nlohmann::ordered_json, std::string> run_path_operation(std::string_view operation,
                                                               const nlohmann::ordered_json& args,
                                                               const KnownFolders& folders);

// The lexical normal form: "." and empty steps dropped, ".." taking the step before it away,
// no trailing separator ("." for an empty relative result).
std::string normalize_path_text(std::string_view path);

}  // namespace tovrin::shell
