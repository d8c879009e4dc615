// The installed-mods cache: a refresh over a real data folder fills mods, search paths and icons
// together; the readers build the reply and find mods from it; failures leave the cache as it
// was; the first refresh of a process clears away the leftovers of interrupted installs, once.
#include "app/commands/mods/mods_cache_refresh.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/mods/mods_fixture.h"
#include "core/mods/changes/private_trash.h"

namespace tovrin::app::testing {
namespace {

// Refreshes the installed-mods cache over temporary homes and checks the cache, the lists built
// from it and the files on disk. refresh_mods_cache scans the search paths, replaces the cache in
// the state as a whole and returns those paths; the cached_ readers build their reply from what is
// stored, and the list_mods_ functions refresh first. A refresh that fails leaves the earlier
// cache in place. The LeftoverCleanUp tests cover the tidying done by the first refresh to get as
// far as the scan, which the state remembers in extract_cleanup_done.
TEST(ModsCacheRefresh, FillsTheCacheThatTheListIsBuiltFrom) {
    const ModsHome home;
    home.add_zip_mod("alpha.zip", "alpha", "1.0.0", "PNG-ICON-BYTES");
    home.add_zip_mod("beta.zip", "beta", "2.0.0");
    home.write_client_settings(R"({"stringListSettings":{"disabledMods":["beta@2.0.0"]}})");
    const auto state = home.state();

    const auto searched = refresh_mods_cache(*state);
    ASSERT_TRUE(searched.ok()) << searched.error();
    const ModsCache cache = state->mods_cache.copy();
    EXPECT_EQ(cache.search_paths, *searched);
    ASSERT_FALSE(searched->empty());
    EXPECT_EQ(searched->front(), home.mods_dir());

    const auto list = cached_mod_list(*state);
    ASSERT_TRUE(list.ok()) << list.error();
    ASSERT_EQ(list->mods.size(), 2u);
    const auto& alpha = list->mods[0];
    const auto& beta = list->mods[1];
    EXPECT_EQ(alpha.key, (home.mods_dir() / "alpha.zip").string());
    EXPECT_TRUE(alpha.isActive);
    EXPECT_FALSE(beta.isActive);
    ASSERT_TRUE(alpha.iconKey.has_value());
    EXPECT_FALSE(beta.iconKey.has_value());
    ASSERT_EQ(cache.icons.size(), 1u);
    const auto icon = cache.icons.at(*alpha.iconKey);
    EXPECT_EQ(std::string(icon->begin(), icon->end()), "PNG-ICON-BYTES");
    EXPECT_EQ(list->dataDir, home.data_dir().string());
    EXPECT_TRUE(list->clientSettingsFound);
    std::vector<std::string> texts;
    for (const auto& path : cache.search_paths) texts.push_back(path.string());
    EXPECT_EQ(list->searchPaths, texts);
}

TEST(ModsCacheRefresh, AnIconBeingServedOutlivesTheNextRefresh) {
    const ModsHome home;
    home.add_zip_mod("alpha.zip", "alpha", "1.0.0", "OLD-ICON");
    const auto state = home.state();
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    // Takes a shared pointer to the icon out of the cache, as a reply still being sent would hold
    // it.
    const SharedIconBytes served =
        state->mods_cache.read([](const ModsCache& cache) { return cache.icons.begin()->second; });

    // With the zip gone, the next refresh drops the icon from the cache, and the pointer above is
    // then what keeps the bytes alive.
    fs::remove(home.mods_dir() / "alpha.zip");
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    EXPECT_TRUE(state->mods_cache.copy().icons.empty());
    EXPECT_EQ(std::string(served->begin(), served->end()), "OLD-ICON");
}

TEST(ModsCacheRefresh, WithoutClientSettingsTheModsAreListedAndNotFound) {
    const ModsHome home;
    home.add_zip_mod("alpha.zip", "alpha", "1.0.0");
    const auto state = home.state();
    const auto list = list_mods_blocking(*state);
    ASSERT_TRUE(list.ok()) << list.error();
    EXPECT_EQ(list->mods.size(), 1u);
    // A missing settings file is only reported. One that exists but cannot be read fails the
    // refresh, as a later test shows.
    EXPECT_FALSE(list->clientSettingsFound);
}

// The listing's text comes from the texts the scan wrote while it read, and those of the mods
// the status pass found a problem with are written again: the result is the list written out.
TEST(ModsCacheRefresh, TheListingTextIsTheListWrittenOut) {
    // Every kind of status is present once: a pair of duplicates, a missing dependency, a broken
    // zip and a disabled mod. Their texts are the ones that may differ from what the scan first
    // wrote.
    const ModsHome home;
    home.add_zip_mod("alpha.zip", "alpha", "1.0.0", "PNG-ICON-BYTES");
    home.add_zip_mod("alpha-copy.zip", "alpha", "1.0.0");
    home.add_zip_mod("beta.zip", "beta", "2.0.0");
    mods::testing::write_zip(
        home.mods_dir() / "needy.zip",
        {{"modinfo.json", R"({"modid": "needy", "version": "1.0", "dependencies": {"absent": "2.0"}})"}});
    write_text(home.mods_dir() / "broken.zip", "not a zip");
    home.write_client_settings(R"({"stringListSettings":{"disabledMods":["beta@2.0.0"]}})");
    const auto state = home.state();

    const auto text = list_mods_text_blocking(*state);
    ASSERT_TRUE(text.ok()) << text.error();
    const auto list = cached_mod_list(*state);
    ASSERT_TRUE(list.ok()) << list.error();
    EXPECT_EQ(to_json_text(*text), mods::write_mod_list(*list));

    // The counts guard the comparison above: if the status pass found no problems, both texts
    // could agree without the rewritten entries being tested.
    const auto with = [&](auto has) {
        return std::count_if(list->mods.begin(), list->mods.end(), has);
    };
    // Both copies of alpha count, since each one names the other as its duplicate.
    EXPECT_EQ(with([](const auto& mod) { return !mod.duplicates.empty(); }), 2);
    EXPECT_EQ(with([](const auto& mod) { return !mod.missingDependencies.empty(); }), 1);
    // A file that is no zip stays in the list with an error instead of disappearing.
    EXPECT_EQ(with([](const auto& mod) { return mod.error.has_value(); }), 1);
    EXPECT_EQ(with([](const auto& mod) { return !mod.isActive; }), 1);
}

// A cache that a refresh must not touch when it fails.
ModsCache earlier_cache() {
    ModsCache cache;
    // One record and no written texts. Every call builds an equal value, so a test can store one
    // and later compare the cache with a fresh one.
    cache.mods.resize(1);
    cache.mods[0].key = "/earlier/mod.zip";
    cache.search_paths = {"/earlier"};
    return cache;
}

TEST(ModsCacheRefresh, WithoutADataFolderTheCacheAndTheCleanUpAreLeftAlone) {
    const TempHome home;  // no VintagestoryData anywhere
    const auto state = home.state();
    // Filled beforehand, so that a failed refresh which emptied the cache would be noticed.
    state->mods_cache.replace(earlier_cache());

    const auto refreshed = refresh_mods_cache(*state);
    ASSERT_FALSE(refreshed.ok());
    EXPECT_EQ(refreshed.error(), "Data folder not found. Set it in Settings.");
    EXPECT_EQ(list_mods_blocking(*state).error(), "Data folder not found. Set it in Settings.");
    // The reader fails too, although the cache holds a record: it needs the data folder for its
    // reply.
    EXPECT_EQ(cached_mod_list(*state).error(), "Data folder not found. Set it in Settings.");
    EXPECT_EQ(state->mods_cache.copy().mods, earlier_cache().mods);
    // The flag stays unset, so the clean-up is still due once a data folder is found.
    EXPECT_FALSE(state->extract_cleanup_done.load());
}

TEST(ModsCacheRefresh, AnUnreadableClientSettingsFileFailsTheRefreshOnly) {
    const ModsHome home;
    home.add_zip_mod("alpha.zip", "alpha", "1.0.0");
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, so the file exists but is not readable as
    // text.
    home.write_client_settings("{\"stringListSettings\": \"\xff\xfe\"}");  // not UTF-8
    const auto state = home.state();
    state->mods_cache.replace(earlier_cache());

    const auto refreshed = refresh_mods_cache(*state);
    ASSERT_FALSE(refreshed.ok());
    // The beginning alone is compared, up to the path; the words after it depend on the cause.
    EXPECT_TRUE(
        refreshed.error().starts_with("I/O error at " + home.client_settings().string() + ": "))
        << refreshed.error();
    EXPECT_EQ(state->mods_cache.copy().search_paths, earlier_cache().search_paths);
    EXPECT_FALSE(state->extract_cleanup_done.load());

    // The cache can still be read while the settings cannot. The list then holds the earlier mods
    // and says that no client settings were found.
    const auto list = cached_mod_list(*state);
    ASSERT_TRUE(list.ok());
    EXPECT_FALSE(list->clientSettingsFound);
    EXPECT_EQ(list->mods, earlier_cache().mods);
}

TEST(ModsCacheRefresh, ACacheWithoutTextsIsListedFromItsRecords) {
    const ModsHome home;
    const auto state = home.state();
    state->mods_cache.replace(earlier_cache());
    // earlier_cache() brings no texts, so the text has to be written from the record itself and
    // must equal the plain writer's output.
    const auto text = cached_mod_list_text(*state);
    ASSERT_TRUE(text.ok()) << text.error();
    const auto list = cached_mod_list(*state);
    ASSERT_TRUE(list.ok()) << list.error();
    EXPECT_EQ(to_json_text(*text), mods::write_mod_list(*list));
    EXPECT_EQ(text->records->size(), 1u);
}

TEST(ModsCacheRefresh, FindsAModByItsExactKeyOnly) {
    const ModsHome home;
    const auto path = home.add_zip_mod("Alpha.zip", "alpha", "1.0.0");
    const auto state = home.state();
    ASSERT_TRUE(refresh_mods_cache(*state).ok());

    const auto found = find_installed_mod(*state, path.string());
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->modId, "alpha");
    // Differs from the stored key in the letter "A" alone. Keys are compared exactly, even where
    // the file system would treat both as one file.
    const auto other_case = (home.mods_dir() / "alpha.zip").string();
    EXPECT_EQ(find_installed_mod(*state, other_case).error(),
              "That mod is no longer installed. The list will refresh.");
}

TEST(ModsCacheRefresh, OnlyFoldersOutsideTheGameFolderAreCleaned) {
    // The game folder itself and everything below it must drop out. /games/vs2/Mods shares the
    // beginning of the text but is another folder, so paths have to be compared part by part and
    // not as strings.
    const std::vector<fs::path> searched = {"/data/Mods", "/games/vs/ExtraMods", "/games/vs",
                                            "/games/vs2/Mods", "/games/vs/a/b/"};
    EXPECT_EQ(folders_to_clean(searched, fs::path("/games/vs/")),
              (std::vector<fs::path>{"/data/Mods", "/games/vs2/Mods"}));
    // A doubled slash in the game folder must give the same result as the trailing one above.
    EXPECT_EQ(folders_to_clean(searched, fs::path("/games//vs")),
              (std::vector<fs::path>{"/data/Mods", "/games/vs2/Mods"}));
    // With no game folder known there is nothing to exclude, and the list comes back unchanged.
    EXPECT_EQ(folders_to_clean(searched, std::nullopt), searched);
}

class LeftoverCleanUp : public ::testing::Test {
protected:
    // Redirects the trash before any refresh, because the clean-up moves leftover backups there.
    void SetUp() override { tovrin::testing::use_private_trash(); }

    // The clean-up's lines logged so far, sorted (the folder's listing order is the system's);
    // the environment summary of the first detection is left out.
    std::vector<std::string> warnings() const {
        std::vector<std::string> messages;
        for (auto& message : log.messages()) {
            // The summary depends on the machine the tests run on, so it could not be compared
            // with fixed text.
            if (!message.starts_with("Environment: ")) messages.push_back(std::move(message));
        }
        std::sort(messages.begin(), messages.end());
        return messages;
    }

    ModsHome home;
    LogCapture log;
};

TEST_F(LeftoverCleanUp, TheFirstRefreshTidiesUpAndListsWhatItPutBack) {
    const fs::path mods = home.mods_dir();
    // Three leftovers with three outcomes. Foo has just its backup, so it is put back; Bar has
    // both, so the installed 2.0.0 stays and the backup goes to the trash; the extract folder is
    // removed.
    ModsHome::add_zip_mod_in(mods, "Foo.zip.tovrinbackup", "foo", "1.0.0");
    home.add_zip_mod("Bar.zip", "bar", "2.0.0");
    ModsHome::add_zip_mod_in(mods, "Bar.zip.tovrinbackup", "bar", "1.0.0");
    write_text(mods / ".Baz.tovrin-extract3" / "modinfo.json", "{}");
    const auto state = home.state();

    const auto list = list_mods_blocking(*state);
    ASSERT_TRUE(list.ok()) << list.error();
    std::vector<std::string> keys;
    for (const auto& mod : list->mods) keys.push_back(mod.key);
    // Foo.zip is in the list returned by the same call, so the clean-up must run before the scan.
    EXPECT_EQ(keys,
              (std::vector<std::string>{(mods / "Bar.zip").string(), (mods / "Foo.zip").string()}));
    EXPECT_FALSE(fs::exists(mods / ".Baz.tovrin-extract3"));
    EXPECT_TRUE(tovrin::testing::in_private_trash("Bar.zip.tovrinbackup"));
    // In sorted order, to match warnings(): "Moved", "Put", "Removed".
    EXPECT_EQ(
        warnings(),
        (std::vector<std::string>{
            "Moved the leftover " + (mods / "Bar.zip.tovrinbackup").string() + " to the trash",
            "Put back " + (mods / "Foo.zip").string() + " after an interrupted update",
            "Removed the half-extracted " + (mods / ".Baz.tovrin-extract3").string(),
        }));
}

// A process killed while it wrote clientsettings.json left its temporary file: ours, by its exact
// name, are removed; anything else in the data folder stays.
TEST_F(LeftoverCleanUp, TheFirstRefreshRemovesOurLeftoverTemporaryFilesOfTheDataFolder) {
    const fs::path leftover = home.data_dir() / ".clientsettings.json.999999999-0-0badf00d.tmp";
    // Close to the name above but without its middle parts, so it must not be taken for one of the
    // manager's own files.
    const fs::path other = home.data_dir() / ".clientsettings.json.tmp";
    write_text(leftover, "{");
    write_text(other, "not ours");
    const auto state = home.state();
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(other));
    // Exactly one line is logged, so the file that stays is not mentioned either.
    EXPECT_EQ(warnings(), std::vector<std::string>{"Removed the leftover " + leftover.string()});
}

TEST_F(LeftoverCleanUp, RunsOncePerProcessOnly) {
    // The clean-up flag lives in the state, so each test that makes its own gets a first refresh
    // of its own.
    const auto state = home.state();
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    // Added after the first refresh, which had nothing to tidy but used up the one clean-up all
    // the same.
    ModsHome::add_zip_mod_in(home.mods_dir(), "Foo.zip.tovrinbackup", "foo", "1.0.0");

    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    EXPECT_TRUE(fs::exists(home.mods_dir() / "Foo.zip.tovrinbackup"));
    EXPECT_FALSE(fs::exists(home.mods_dir() / "Foo.zip"));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(LeftoverCleanUp, ARefreshThatFailsBeforeTheScanLeavesItForTheNext) {
    ModsHome::add_zip_mod_in(home.mods_dir(), "Foo.zip.tovrinbackup", "foo", "1.0.0");
    // A single 0xFF is not valid UTF-8, so the refresh stops at the settings, before the clean-up.
    home.write_client_settings("\xff");
    const auto state = home.state();
    ASSERT_FALSE(refresh_mods_cache(*state).ok());
    EXPECT_TRUE(fs::exists(home.mods_dir() / "Foo.zip.tovrinbackup"));

    home.write_client_settings("{}");
    // The clean-up was not marked as done by the failed attempt, so it runs now and the restored
    // Foo.zip is the one mod in the cache.
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    EXPECT_TRUE(fs::exists(home.mods_dir() / "Foo.zip"));
    EXPECT_EQ(state->mods_cache.copy().mods.size(), 1u);
}

TEST_F(LeftoverCleanUp, AModPathInsideTheGameFolderIsNeverTidied) {
    const fs::path game = home / "games/vs";
    // Gives the folder a program file, made executable below, so that it can pass for a game
    // installation; the settings then name it as the game folder.
    write_text(game / "Vintagestory", "#!/bin/sh\n");
    fs::permissions(game / "Vintagestory", fs::perms::owner_all);
    Settings settings = default_settings();
    settings.game_directory = game.string();
    home.save(settings);
    ModsHome::add_zip_mod_in(game / "Extra", "Foo.zip.tovrinbackup", "foo", "1.0.0");
    ModsHome::add_zip_mod_in(home.mods_dir(), "Bar.zip.tovrinbackup", "bar", "1.0.0");
    // Two search paths: the relative "Mods" and a folder inside the game folder given in full.
    home.write_client_settings(R"({"stringListSettings":{"modPaths":["Mods",")" +
                               (game / "Extra").string() + R"("]}})");
    const auto state = home.state();

    const auto searched = refresh_mods_cache(*state);
    ASSERT_TRUE(searched.ok()) << searched.error();
    // Makes sure the folder was searched at all. Otherwise the next check would hold simply
    // because nothing had looked there.
    ASSERT_NE(std::find(searched->begin(), searched->end(), game / "Extra"), searched->end());
    EXPECT_TRUE(fs::exists(game / "Extra" / "Foo.zip.tovrinbackup"));
    // Bar.zip was put back in the same refresh, so the clean-up did run and passed over the game
    // folder alone.
    EXPECT_TRUE(fs::exists(home.mods_dir() / "Bar.zip"));
}

}  // namespace
}  // namespace tovrin::app::testing
