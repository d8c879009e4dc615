// The modlist commands' small rules on their own: backup names and their pruning, what a new
// list leaves out, the file-extension check, the builder's version offers and entries, the game
// folder test, and the load mode and export format read from their older object form.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/modlists/backup_names.h"
#include "app/commands/modlists/builder_entries.h"
#include "app/commands/modlists/export_format.h"
#include "app/commands/modlists/modlist_source.h"
#include "app/commands/modlists/mods_backup.h"
#include "app/commands/modlists/planned_load.h"
#include "app/commands/modlists/save_choices.h"
#include "core/describe/json.h"
#include "core/json/json.h"
#include "core/modlists/apply/apply_plan.h"
#include "support/temp_dir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

// Checks the decisions behind the modlist commands by calling their functions directly with
// hand-made input. The backup tests work in a temporary folder because their results depend on the
// files present; the others need only values in memory. Small helpers build a calendar time, an
// installed mod and a Mod DB record. The tests share no state, so they can run in any order.
std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so March 2026 is stored as tm_year 126 and
    // tm_mon 2.
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(BackupNames, DateReasonAndCountInTheFixedEnglishForm) {
    // Day, hour, minute and second are padded to two digits: 5 becomes 05, and midnight reads
    // 00.00.
    const auto date = backup_date_text(local_time(2026, 3, 5, 14, 3, 7));
    EXPECT_EQ(date, "05 Mar 2026 \u2022 14.03 \u2022 07s");
    EXPECT_EQ(backup_date_text(local_time(2025, 12, 31, 0, 0, 59)),
              "31 Dec 2025 \u2022 00.00 \u2022 59s");
    EXPECT_EQ(backup_list_name(date, "ModsDeleted", 12),
              "05 Mar 2026 \u2022 14.03 \u2022 07s -- ModsDeleted (12 mods)");
    // The optional last argument is the number that tells equal names apart; it follows the count
    // in brackets.
    EXPECT_EQ(backup_list_name(date, "ModsDeleted", 12, 2),
              "05 Mar 2026 \u2022 14.03 \u2022 07s -- ModsDeleted (12 mods) 2");
    EXPECT_EQ(backup_list_name(date, "ModlistLoaded", 1), date + " -- ModlistLoaded (1 mod)");
    EXPECT_EQ(mod_count_text(0), "0 mods");
}

// A name is taken once a .json file with it lies in Backups, so the test writes each file before
// asking again. Numbering starts at 2, and the returned name has no extension.
TEST(BackupNames, ATakenFileNameGetsTheNextNumber) {
    const tovrin::testing::TempDir manager;
    const std::string date = "05 Mar 2026 \u2022 14.03 \u2022 07s";
    const std::string first = free_backup_name(manager.path(), date, "ModsDeleted", 12);
    EXPECT_EQ(first, date + " -- ModsDeleted (12 mods)");
    manager.write("Backups/" + first + ".json", "{}");
    EXPECT_EQ(free_backup_name(manager.path(), date, "ModsDeleted", 12), first + " 2");
    manager.write("Backups/" + first + " 2.json", "{}");
    EXPECT_EQ(free_backup_name(manager.path(), date, "ModsDeleted", 12), first + " 3");
}

TEST(BackupPruning, KeepsTheNewestTenAndEveryStartUpBackup) {
    const tovrin::testing::TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    // File bN is made N hours old, so b0 is the newest and b11 the oldest. Files written in a
    // quick loop would otherwise have nearly equal times and no dependable order.
    for (int i = 0; i < 12; ++i) {
        const auto path = dir.write("b" + std::to_string(i) + ".json", "{}");
        fs::last_write_time(path, now - std::chrono::hours(i));
    }
    // Both name forms of a start-up backup are covered. At 1000 hours they are the oldest files
    // here and would be the first to go if they were pruned like the rest.
    for (const char* name : {"old_AppStarted.json", "x -- AppStarted (3 mods).json"}) {
        fs::last_write_time(dir.write(name, "{}"), now - std::chrono::hours(1000));
    }
    // This is among the newest files, so if it counted towards the ten, b9 would be deleted.
    dir.write("notes.txt", "");
    prune_automatic_backups(dir.path(), kept_automatic_backups);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(fs::exists(dir / ("b" + std::to_string(i) + ".json")));
    EXPECT_FALSE(fs::exists(dir / "b10.json"));
    EXPECT_FALSE(fs::exists(dir / "b11.json"));
    EXPECT_TRUE(fs::exists(dir / "old_AppStarted.json"));
    EXPECT_TRUE(fs::exists(dir / "x -- AppStarted (3 mods).json"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

// Sets just the three fields these tests vary; the rest keep their defaults.
mods::InstalledMod installed(std::string id, std::string name, bool active) {
    mods::InstalledMod mod;
    mod.modId = std::move(id);
    mod.name = std::move(name);
    mod.isActive = active;
    return mod;
}

TEST(SaveChoices, DisabledModsLeaveOutActiveCopiesGameModsAndRepeats) {
    // Eight mods go in and three come out. Shared has an active copy in another case,
    // VSSurvivalMod belongs to the game, " " is no id, and the second alpha repeats the first.
    const std::vector<mods::InstalledMod> mods = {
        installed("zeta", "zeta mod", false),     installed("Shared", "Shared", false),
        installed("shared", "Shared", true),      installed("VSSurvivalMod", "Survival", false),
        installed(" ", "Blank", false),           installed("Alpha", "  ", false),
        installed("alpha", "Second copy", false), installed("beta", "Beta", false)};
    const auto disabled = disabled_mod_list(mods);
    ASSERT_EQ(disabled.size(), 3u);
    // The blank name falls back to the id. The result is in alphabetical order, although zeta came
    // first in the input.
    EXPECT_EQ(disabled[0], (DisabledMod{"Alpha", "Alpha"}));
    EXPECT_EQ(disabled[1], (DisabledMod{"beta", "Beta"}));
    EXPECT_EQ(disabled[2], (DisabledMod{"zeta", "zeta mod"}));

    // Configurations of a disabled mod are dropped, with ids compared ignoring case.
    EXPECT_FALSE(keeps_config_choice(disabled, {"a.json", "ALPHA"}));
    EXPECT_TRUE(keeps_config_choice(disabled, {"a.json", " alpha"}));  // compared untrimmed
    // A file tied to no mod is kept, and so is that of shared, which isn't in the disabled list
    // because a copy is active.
    EXPECT_TRUE(keeps_config_choice(disabled, {"a.json", std::nullopt}));
    EXPECT_TRUE(keeps_config_choice(disabled, {"s.json", "shared"}));
    EXPECT_TRUE(keeps_config_choice({}, {"a.json", "alpha"}));
}

TEST(FileExtension, ComparedIgnoringCaseOnTheFileNameOnly) {
    struct Case {
        const char* path;
        bool accepted;
    };
    // Only the last extension counts, so list.json.bak fails. A bare ".json" is a name without an
    // extension, and the dot in the folder /a.json is ignored.
    for (const Case& c :
         {Case{"/a/list.JSON", true}, Case{"/a/list.Pdf", true}, Case{"/a/list.txt", false},
          Case{"/a/list.json.bak", false}, Case{"/a/list", false}, Case{"/a/.json", false},
          Case{"/a.json/list", false}}) {
        const auto result = require_file_extension(c.path, {"json", "pdf"});
        EXPECT_EQ(result.ok(), c.accepted) << c.path;
        if (!c.accepted) {
            EXPECT_EQ(result.error(), "Pick a json or pdf file.");
        }
    }
    EXPECT_EQ(require_file_extension("x.json", {"pdf"}).error(), "Pick a pdf file.");
}

// Builds a record with one tag per release, in the given order. Id and name are the same for every
// record, so tests must tell records apart by their map key.
json::Json record_with(const std::vector<std::pair<std::string, std::string>>& releases) {
    json::Json list = json::Json::array();
    for (const auto& [version, tag] : releases) {
        list.push_back({{"mainfile", "https://example.org/" + version + ".zip"},
                        {"modversion", version},
                        {"tags", json::Json::array({tag})}});
    }
    return {{"modid", 7}, {"name", "Alpha"}, {"releases", list}};
}

TEST(BuilderEntries, OffersTheNewestCompatibleReleaseElseTheNewest) {
    DetectedEnvironment environment;
    environment.game_version = "1.21.0";
    moddb::RecordMap records;
    // alpha's 2.0.0 is newer but tagged for 1.22.0, so game 1.21.0 gets 1.5.0, marked compatible.
    // beta has nothing for 1.21.0, so its newest release is offered with the flag false.
    records["alpha"] = {1.0, record_with({{"2.0.0", "1.22.0"}, {"1.5.0", "1.21.0"}})};
    records["beta"] = {1.0, record_with({{"3.0.0", "1.22.0"}})};
    // A null record, a record without releases and an id with no record at all end alike: an entry
    // without a version, so the answer still has one entry per requested id.
    records["gone"] = {1.0, nullptr};
    records["empty"] = {1.0, record_with({})};
    const auto offers = builder_version_entries({"ALPHA", "beta", "gone", "empty", "unknown"},
                                                records, environment, "https://example.org");
    ASSERT_EQ(offers.size(), 5u);
    // The record is found under "alpha", yet the offer repeats the id as it was asked for.
    EXPECT_EQ(offers[0], (BuilderVersion{"ALPHA", "1.5.0", true}));
    EXPECT_EQ(offers[1], (BuilderVersion{"beta", "3.0.0", false}));
    EXPECT_EQ(offers[2], (BuilderVersion{"gone", std::nullopt, false}));
    EXPECT_EQ(offers[3], (BuilderVersion{"empty", std::nullopt, false}));
    EXPECT_EQ(offers[4], (BuilderVersion{"unknown", std::nullopt, false}));
}

TEST(BuilderEntries, FirstEntryOfAnIdWinsAndBlankVersionsTakeTheOffer) {
    // " Alpha " is trimmed and its blank version filled from the offer. The later "alpha" is
    // dropped even though it names a version, and so is the blank id. beta keeps its own version,
    // trimmed.
    const std::vector<BuiltModlistMod> built = {
        {" Alpha ", "  "}, {"alpha", "9.9.9"}, {"  ", "1.0.0"}, {"beta", " 2.0.0 "}, {"gamma", {}}};
    // The offer's id is matched without its blanks and ignoring case, so " ALPHA " serves "Alpha".
    const std::vector<BuilderVersion> offers = {{" ALPHA ", "1.5.0", true}};
    const auto entries = built_modlist_entries(built, offers);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].modId, "Alpha");
    EXPECT_EQ(entries[0].version, "1.5.0");
    EXPECT_EQ(entries[1].modId, "beta");
    EXPECT_EQ(entries[1].version, "2.0.0");
    // gamma has neither a version nor an offer, so it stays unpinned but is still active.
    EXPECT_EQ(entries[2].version, std::nullopt);
    EXPECT_EQ(entries[2].isActive, true);
}

TEST(GameFolder, InsideMeansWholeComponents) {
    EXPECT_TRUE(lies_inside("/games/vs", "/games/vs/Mods/a.zip"));
    EXPECT_TRUE(lies_inside("/games/vs/", "/games/vs/Mods/a.zip"));
    // A plain text prefix test would accept this path, since "/games/vs2" begins with "/games/vs".
    EXPECT_FALSE(lies_inside("/games/vs", "/games/vs2/Mods/a.zip"));
    EXPECT_FALSE(lies_inside("/games/vs/Mods", "/games/vs"));
}

TEST(VariantObjects, LoadModeAndExportFormatReadTheirObjectForm) {
    EXPECT_EQ(from_json<modlists::LoadMode>(json::Json::parse(R"({"statesOnly":null})")).value(),
              modlists::LoadMode::StatesOnly);
    EXPECT_EQ(from_json<modlists::LoadMode>(json::Json("add")).value(), modlists::LoadMode::Add);
    EXPECT_EQ(from_json<ExportFormat>(json::Json::parse(R"({"pdf":null})")).value(),
              ExportFormat::Pdf);
    // The message lists the accepted names, so adding a load mode changes this text.
    EXPECT_EQ(from_json<modlists::LoadMode>(json::Json("all")).error(),
              "unknown variant `all`, expected one of `replace`, `add`, `statesOnly`");
    // In the object form the key names the variant and its value must be null; a value of 1 or a
    // second key is refused.
    EXPECT_FALSE(from_json<modlists::LoadMode>(json::Json::parse(R"({"add":1})")).ok());
    EXPECT_FALSE(from_json<ExportFormat>(json::Json::parse(R"({"json":null,"pdf":null})")).ok());
}

}  // namespace
}  // namespace tovrin::app
