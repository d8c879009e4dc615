// The native dialogs of `tovrin-devtool serve`, answered from a script instead of by a player.
//
// The script is a JSON array, one answer per dialog in the order the page opens them, each the
// value the dialog call resolves with: true or false for a question ("ask"), anything for a plain
// message (its answer is not looked at, but it still uses one up), a path or null for an open or
// save dialog. A dialog opened when no answer is left is rejected with the plain
// {"message":…} object, as the window's dialog service rejects a choice it cannot use, so a test
// that opens one dialog too many fails instead of hanging.
//
// Threads: any; one mutex guards the queue.
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tovrin::devtool {

class ScriptedDialogs {
public:
    ScriptedDialogs() = default;  // no answers at all
    explicit ScriptedDialogs(std::deque<nlohmann::ordered_json> answers);

    // The answers in `file`; an error text when it cannot be read or is no JSON array.
    static Result<std::deque<nlohmann::ordered_json>, std::string> load(
        const std::filesystem::path& file);

    // Takes the next answer; nothing when none is left.
    std::optional<nlohmann::ordered_json> next();

private:
    std::mutex mutex_;
    std::deque<nlohmann::ordered_json> answers_;
};

}  // namespace tovrin::devtool
