// The platform whose build this manager installs over itself, and its entry in a manifest.
//
// The key is fixed when the manager is built, so a build only ever installs a download made for
// its own system and processor. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/platform/os.h"
#include "core/updater/release_records.h"

namespace tovrin::updater {

#if defined(_WIN32) && (defined(_M_X64) || defined(__x86_64__))
inline constexpr std::string_view update_platform_key = "windows-x86_64-portable";
#elif defined(__linux__) && defined(__x86_64__)
inline constexpr std::string_view update_platform_key = "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
inline constexpr std::string_view update_platform_key = "linux-aarch64";
#else
// No installable build is published for this system; no manifest entry will match.
inline constexpr std::string_view update_platform_key = "unsupported";
#endif

// `platform_entry`: the manifest's entry under `update_platform_key`, or nothing.
std::optional<PlatformEntry> platform_entry(const Manifest& manifest);

// The refusal when a release carries no build for this system: "The update has no Windows
// download." on Windows, with "Linux" or "macOS" in its place elsewhere.
std::string no_download_text(Os os = current_os());

}  // namespace tovrin::updater
