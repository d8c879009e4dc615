// What several benchmarks share: a scratch folder under the temporary directory (the caller
// removes it), the platform folders of a Linux home inside it, and bytes that deflate barely
// shrinks, as in the PNG files mods carry.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/platform/os.h"
#include "core/platform/platform_folders.h"

namespace tovrin::bench {

inline std::filesystem::path make_scratch_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The data folder then lies at root/.config/VintagestoryData, the manager folder at
// root/.local/share/tovrin.
inline PlatformFolders linux_home_folders(const std::filesystem::path& root) {
    PlatformFolders folders;
    folders.home = root;
    folders.roaming_app_data = root / ".config";
    folders.local_app_data = root / ".local" / "share";
    folders.current_dir = root;
    folders.os = Os::Linux;
    return folders;
}

inline std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

}  // namespace tovrin::bench
