// ModDbError: the error of every Mod DB operation, with the fixed texts the player reads. Plain
// value; any thread.
#pragma once

#include <filesystem>
#include <string>

namespace tovrin::moddb {

enum class ModDbErrorKind { Offline, Network, Unexpected, Save, Cancelled };

struct ModDbError {
    ModDbErrorKind kind = ModDbErrorKind::Network;
    std::string text;             // Network, Unexpected, Save
    std::filesystem::path path;   // Save

    // "Offline mode is on. Turn it off to talk to the Mod DB.", "Couldn't reach the Mod DB: {}",
    // "The Mod DB sent something unexpected: {}", "Couldn't save the download to {}: {}",
    // "Cancelled.".
    std::string message() const;

    static ModDbError offline() { return {ModDbErrorKind::Offline, {}, {}}; }
    static ModDbError network(std::string text) { return {ModDbErrorKind::Network, std::move(text), {}}; }
    static ModDbError unexpected(std::string text) {
        return {ModDbErrorKind::Unexpected, std::move(text), {}};
    }
};

}  // namespace tovrin::moddb
