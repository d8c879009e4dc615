/*
 * Reads a JSON array into a queue and hands its elements out from the front. load is static and
 * needs no object, so a bad script can be reported before a ScriptedDialogs is built from its
 * result.
 */
#include "tools/devtool/serve_dialogs.h"

#include <fstream>
#include <sstream>

#include "core/json/json.h"

namespace tovrin::devtool {

ScriptedDialogs::ScriptedDialogs(std::deque<nlohmann::ordered_json> answers)
    : answers_(std::move(answers)) {}

Result<std::deque<nlohmann::ordered_json>, std::string> ScriptedDialogs::load(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Err{"cannot read the dialog answers " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = json::parse_json(text.str());
    if (!parsed.ok()) {
        return Err{"the dialog answers " + file.string() +
                   " are not JSON: " + parsed.error().text()};
    }
    if (!parsed->is_array()) return Err{"the dialog answers " + file.string() + " are no list"};
    std::deque<nlohmann::ordered_json> answers;
    // The file [true, null] gives two answers, true and then null.
    for (auto& answer : *parsed) answers.push_back(std::move(answer));
    return answers;
}

std::optional<nlohmann::ordered_json> ScriptedDialogs::next() {
    // Held across the check, the move and the pop, so two dialogs opened at once cannot get the
    // same answer.
    std::lock_guard lock(mutex_);
    if (answers_.empty()) return std::nullopt;
    nlohmann::ordered_json answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

}  // namespace tovrin::devtool
