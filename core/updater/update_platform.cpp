#include "core/updater/update_platform.h"

#include <string>

namespace tovrin::updater {

std::optional<PlatformEntry> platform_entry(const Manifest& manifest) {
    const auto it = manifest.platforms.find(std::string(update_platform_key));
    if (it == manifest.platforms.end()) return std::nullopt;
    return it->second;
}

std::string no_download_text(Os os) {
    const char* system = os == Os::Windows ? "Windows" : os == Os::Macos ? "macOS" : "Linux";
    return std::string("The update has no ") + system + " download.";
}

}  // namespace tovrin::updater
