// The start-up clean-up finds the folders the manager writes from the settings: every mod folder
// the scan reads outside the game folder, the data-backup location the player chose, the manager
// folder's caches.
#include "app/crash_leftovers.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/bridge_test_support.h"
#include "app/commands/mods/mods_fixture.h"
#include "core/fsutil/temporary_name.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// The three numbers are the same on each call, so two names made here differ only through their
// target.
std::string gone_writers_temporary(std::string_view target) {
    return temporary_name(target, 999999999, 0, 0x0badf00d);
}

TEST(CrashLeftoversAtStart, TheFoldersComeFromTheSettingsAndEachRemovalIsLogged) {
    ModsHome home;
    const fs::path extra = home / "more mods";
    const fs::path backups = home / "my backups";
    Settings settings = default_settings();
    // The blanks around the path are deliberate: the folder reported below has to be the path
    // without them.
    settings.data_backup_location = "  " + backups.string() + " ";
    home.save(settings);
    // The raw string is split so that the extra folder's path can be put in. The list then holds a
    // relative entry, "Mods", and an absolute one outside the game folder.
    home.write_client_settings(R"({"stringListSettings":{"modPaths":["Mods",")" + extra.string() +
                               R"("]}})");
    const fs::path in_mods = home.mods_dir() / gone_writers_temporary("a.zip");
    const fs::path in_extra = extra / gone_writers_temporary("b.zip");
    const fs::path in_backups = backups / gone_writers_temporary("2025-03-07-001.zip");
    // This file lies two folders below the data folder, so a clean-up that looked only at the top
    // level would miss it.
    const fs::path in_config =
        home.data_dir() / "ModConfig" / "carryon" / gone_writers_temporary("settings.json");
    for (const fs::path& path : {in_mods, in_extra, in_backups, in_config}) write_text(path, "part");
    // The settings and the client settings are written before the state is made, since the folders
    // are worked out from that state.
    const auto state = home.state();

    const CrashLeftoverFolders folders = crash_leftover_folders(*state);
    // Only membership is checked, because the list may hold other mod folders beside this one.
    EXPECT_NE(std::find(folders.mod_folders.begin(), folders.mod_folders.end(), extra),
              folders.mod_folders.end());
    EXPECT_EQ(folders.backups_folder, backups);
    EXPECT_EQ(folders.manager_folder, home.manager_dir());
    EXPECT_EQ(folders.data_folder, home.data_dir());

    // The capture has to begin before the removal, or the lines it logs would be missed.
    LogCapture log;
    remove_crash_leftovers_now(*state);
    for (const fs::path& path : {in_mods, in_extra, in_backups, in_config}) {
        EXPECT_FALSE(fs::exists(path)) << path;
        const auto lines = log.messages();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Removed the leftover " + path.string()),
                  lines.end())
            << path;
    }
}

}  // namespace
}  // namespace tovrin::app::testing
