// A fake system for the detection tests: a temporary folder holding the user's home with its
// configuration and data folders, the executable's folder and a working folder, described by a
// PlatformFolders snapshot; helpers put a game folder or a data folder where a test wants one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "core/platform/manager_dir.h"
#include "core/platform/platform_folders.h"
#include "pe_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::testing {

// A PE library whose version resource states `version` as its "FileVersion".
inline std::string pe_with_file_version(std::u16string_view version) {
    VersionInfoContent content;
    content.tables = {{"040904b0", {{u"FileVersion", std::u16string(version)}}}};
    content.translations = {{0x0409, 0x04b0}};
    return build_pe(build_version_info(content)).bytes;
}

struct FakeSystem {
    TempDir root;
    PlatformFolders folders;

    explicit FakeSystem(Os os = Os::Linux) {
        folders.os = os;
        folders.home = root / "home";
        folders.roaming_app_data = root / "home/.config";
        folders.local_app_data = root / "home/.local/share";
        folders.exe_dir = root / "bin";
        folders.current_dir = root / "cwd";
        for (const auto& folder : {*folders.home, *folders.exe_dir, *folders.current_dir})
            std::filesystem::create_directories(folder);
    }

    std::filesystem::path operator/(std::string_view relative) const { return root / relative; }

    // A game folder at `relative` holding the executable `executable` and, unless `version` is
    // empty, a "VintagestoryAPI.dll" that states it.
    std::filesystem::path make_game(std::string_view relative, std::string_view executable,
                                    std::u16string_view version = u"1.21.5") const {
        const auto exe = root.write(std::string(relative) + "/" + std::string(executable), "#!");
        ::chmod(exe.c_str(), 0755);
        if (!version.empty())
            root.write(std::string(relative) + "/VintagestoryAPI.dll",
                       pe_with_file_version(version));
        return root / relative;
    }

    // A data folder at `relative` that holds the game's "clientsettings.json".
    std::filesystem::path make_data(std::string_view relative) const {
        root.write(std::string(relative) + "/clientsettings.json", "{}");
        return root / relative;
    }

    // The previous major version's configuration in the default manager folder.
    std::filesystem::path write_legacy(std::string_view text) const {
        const auto file = default_manager_dir(folders) / "TovrinConfiguration.json";
        std::filesystem::create_directories(file.parent_path());
        return root.write(std::filesystem::relative(file, root.path()).string(), text);
    }
};

}  // namespace tovrin::testing
