// Clearing away what an interrupted install or update left in the mod folders, recognised by
// name alone: a set-aside copy "<name>.tovrinbackup[N]" is put back when its own name is free
// and moved to the trash when the new copy already holds that name; a half-unpacked folder
// ".<name>.tovrin-extract[N]" is removed with its contents.
//
// The first mods refresh of a run calls this once, with the scan's folders outside the game
// folder, under the mods refresh lock. Blocks on file work; returns its messages as texts for the
// caller to log (one warning each) and logs nothing itself. Never fails: a folder or entry that
// cannot be read is skipped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::mods {

// The part of `name` before the last `marker` when only ASCII digits (or nothing) follow it;
// none when `marker` does not occur or something else follows.
std::optional<std::string> strip_numbered_suffix(std::string_view name, std::string_view marker);

// Applies the rules above to the entries of each folder in order, in listing order, and returns
// the messages in the order they arose: "Put back {} after an interrupted update" (the restored
// path), "Could not put back {}: {}", "Moved the leftover {} to the trash", "Removed the
// half-extracted {}", "Could not remove {}: {}". A set-aside copy that cannot go to the trash
// stays without a message. Putting back never replaces anything at the own name, and a leftover
// folder name that is a link or a file is left alone.
std::vector<std::string> clean_interrupted_installs(
    const std::vector<std::filesystem::path>& folders);

}  // namespace tovrin::mods
