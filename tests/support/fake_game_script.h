// A fake game for launch tests: a script written under the game's (or flatpak's, gio's) name that
// records its arguments, environment, working folder, open descriptors and session id into
// "record.json" beside itself, then exits, or stays running while a file "stay" is beside it.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tovrin::testing {

// Writes the script as `folder`/`name` (executable) and returns its path.
std::filesystem::path write_fake_game(const std::filesystem::path& folder, const std::string& name);

// The record the script beside `program` wrote, once it is there (none after `wait`).
std::optional<nlohmann::json> wait_for_fake_game_record(
    const std::filesystem::path& program, std::chrono::milliseconds wait = std::chrono::seconds(10));

}  // namespace tovrin::testing
