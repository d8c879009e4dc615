// Copies of a world before a launch, putting one back, and the Worlds page's listing.
#include <gtest/gtest.h>

#include "core/mods/zip_builder.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_copy.h"
#include "core/worlds/world_listing.h"
#include "core/worlds/world_records.h"
#include "support/temp_dir.h"

namespace tovrin::worlds {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// The members are initialised in the order declared and each path builds on earlier ones, so
// reordering them would use a member before it exists. The save's text "version one" is 11 bytes
// long, and the sizes expected in several tests rest on that.
struct World {
    TempDir temp;
    fs::path manager = temp / "manager";
    fs::path records = world_backups_folder(manager);
    fs::path save = temp.write("data/Saves/w.vcdbs", "version one");
    fs::path folder = world_folder(records, save);
};

// Follows one save through three backups: a first copy, a call that finds nothing new, and a call
// after a change. The progress callback records each report, so an empty list proves that no
// copying took place.
TEST(WorldCopies, ReusesAnUnchangedSaveAndNumbersCopiesOfOneSecond) {
    World w;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    const CopyProgress progress = [&](std::uint64_t done, std::uint64_t total) {
        reports.emplace_back(done, total);
    };
    auto first = back_up_world(w.manager, w.save, nullptr, progress);
    ASSERT_TRUE(first.ok()) << first.error().text();
    EXPECT_EQ(tovrin::testing::read_file(w.folder / first->file), "version one");
    // The first report comes with nothing done and the total already known; the last has done
    // equal to total, here 11 of 11 bytes.
    EXPECT_EQ(reports.front(), (std::pair<std::uint64_t, std::uint64_t>{0, 11}));
    EXPECT_EQ(reports.back(), (std::pair<std::uint64_t, std::uint64_t>{11, 11}));
    // The copy carries the save's own modification time, not the time at which it was made.
    EXPECT_EQ(fs::last_write_time(w.folder / first->file), fs::last_write_time(w.save));

    reports.clear();
    auto again = back_up_world(w.manager, w.save, nullptr, progress);
    ASSERT_TRUE(again.ok());
    // The whole returned entry is equal, not just its file name, so the earlier copy is handed
    // back as it was recorded.
    EXPECT_EQ(*again, *first);
    EXPECT_TRUE(reports.empty()) << "nothing copied";

    w.temp.write("data/Saves/w.vcdbs", "version two");  // same size, new time
    // "version two" is also 11 bytes, so size alone can't reveal the change. The time is set
    // explicitly because two quick writes could otherwise end up with the same one.
    mods::testing::set_modified(w.save, 1'800'000'000);
    auto second = back_up_world(w.manager, w.save, nullptr, progress);
    ASSERT_TRUE(second.ok());
    EXPECT_NE(second->file, first->file);
    EXPECT_EQ(free_copy_name(w.folder, "2025-03-14 18.05.09"), "2025-03-14 18.05.09.vcdbs");
    // A folder takes the name here, which shows that anything existing under it makes it
    // unavailable, not only a regular file. The number goes before the extension and starts at 2.
    fs::create_directories(w.folder / "2025-03-14 18.05.09.vcdbs");
    EXPECT_EQ(free_copy_name(w.folder, "2025-03-14 18.05.09"), "2025-03-14 18.05.09 (2).vcdbs");
}

TEST(WorldCopies, KeepsFiveAndNeverTouchesANameThatIsNotPlain) {
    World w;
    // Recorded copies, oldest last; the fifth names a file outside the world's folder.
    w.temp.write("outside.vcdbs", "not ours");
    // The record starts with five entries, newest first, so the next real copy makes six and
    // pushes the last one out. That last entry is the one naming a file elsewhere.
    WorldRecord record;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "old " + std::to_string(i) + ".vcdbs";
        w.temp.write("manager/World Backups/" + w.folder.filename().string() + "/" + name, "old");
        record.backups.push_back({name, double(100 - i), 3, std::nullopt});
    }
    // From the world's folder the three steps up pass "World Backups" and "manager" and reach the
    // temporary folder, so this name really leads to the existing "outside.vcdbs".
    record.backups.push_back({"../../../outside.vcdbs", 1, 8, std::nullopt});
    ASSERT_TRUE(write_world_record(w.records, w.save, record).ok());

    auto copy = back_up_world(w.manager, w.save, nullptr, {});
    ASSERT_TRUE(copy.ok());
    const WorldRecord after = read_world_record(w.records, w.save);
    // The new copy plus "old 0" to "old 3" make five. The entry with the path has left the record,
    // yet the file it points at must still exist.
    ASSERT_EQ(after.backups.size(), 5u);
    EXPECT_EQ(after.backups.front().file, copy->file);
    EXPECT_EQ(after.backups.back().file, "old 3.vcdbs");
    EXPECT_TRUE(fs::exists(w.temp / "outside.vcdbs"));

    // Restoring checks the name as well: the file exists, but the answer is the same as for a copy
    // that is gone.
    auto refused = restore_world_copy(w.manager, w.save, "../../../outside.vcdbs");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().text().find("That copy of the world no longer exists."),
              std::string::npos);

    // Reusing a copy adds no entry, so "old 3" is still the fifth. Only the changed save below
    // makes a sixth and costs "old 3" its file.
    auto sixth = back_up_world(w.manager, w.save, nullptr, {});  // reused: unchanged save
    ASSERT_TRUE(sixth.ok());
    w.temp.write("data/Saves/w.vcdbs", "changed again");
    ASSERT_TRUE(back_up_world(w.manager, w.save, nullptr, {}).ok());
    EXPECT_FALSE(fs::exists(w.folder / "old 3.vcdbs")) << "the copy beyond five is deleted";
    EXPECT_EQ(read_world_record(w.records, w.save).backups.size(), 5u);
}

TEST(WorldCopies, ACancelledCopyLeavesNothing) {
    World w;
    // The flag is already set when the backup starts, so the copy must give up without finishing.
    std::atomic<bool> cancel{true};
    auto copy = back_up_world(w.manager, w.save, &cancel, {});
    ASSERT_FALSE(copy.ok());
    EXPECT_NE(copy.error().text().find("Cancelled."), std::string::npos);
    // Each entry found is a failure, which covers partial files as well as a record. The iterator
    // throws if the folder is missing, so the test also relies on the backup having created it.
    for (const auto& entry : fs::directory_iterator(w.folder)) ADD_FAILURE() << entry.path();
    EXPECT_TRUE(read_world_record(w.records, w.save).backups.empty());
}

TEST(WorldCopies, RestoringTwiceSwapsBackAndKeepsTheRecord) {
    World w;
    auto copy = back_up_world(w.manager, w.save, nullptr, {});
    ASSERT_TRUE(copy.ok());
    w.temp.write("data/Saves/w.vcdbs", "played on");
    // Kept as raw text, to show after both restores that restoring leaves the record byte for byte
    // as it was.
    const std::string record_before =
        tovrin::testing::read_file(w.folder / kWorldRecordFileName);

    // Restoring first sets the current save aside as the before-restore copy. Restoring that copy
    // in turn exchanges the two: the save goes from "played on" to "version one" and back, and
    // neither text is lost.
    ASSERT_TRUE(restore_world_copy(w.manager, w.save, copy->file).ok());
    EXPECT_EQ(tovrin::testing::read_file(w.save), "version one");
    EXPECT_EQ(tovrin::testing::read_file(w.folder / kBeforeRestoreFileName), "played on");
    ASSERT_TRUE(restore_world_copy(w.manager, w.save, "before-restore.vcdbs").ok());
    EXPECT_EQ(tovrin::testing::read_file(w.save), "played on");
    EXPECT_EQ(tovrin::testing::read_file(w.folder / kBeforeRestoreFileName), "version one");
    EXPECT_EQ(tovrin::testing::read_file(w.folder / kWorldRecordFileName), record_before);

    std::string other_case = copy->file;
    // Only the first character changes, so the name is still a plain one; it is refused because no
    // copy is called that.
    other_case[0] = 'X';
    EXPECT_FALSE(restore_world_copy(w.manager, w.save, other_case).ok());
}

MatchSource lists(std::vector<MatchCandidate> candidates) { return {std::move(candidates), {}}; }

TEST(WorldListing, AttributesThePendingLaunchOnceToSavesPlayedAfterIt) {
    World w;
    const fs::path older = w.temp.write("data/Saves/older.vcdbs", "x");
    // The third argument is in nanoseconds: 1,000,000 of them put the save one millisecond after
    // the launch at 1,000,000 ms. The other save has exactly the launch's time, and the comparison
    // is strict, so it gets nothing.
    mods::testing::set_modified(w.save, 1000, 1'000'000);  // 1000.001 s
    mods::testing::set_modified(older, 1000);               // exactly at the launch
    ASSERT_TRUE(write_pending_launch(w.records, {1'000'000, "1.21", {{"a", "A", "1"}}}).ok());
    const std::vector<fs::path> saves{w.save, older};
    // The second listing must give the same result as the first: the launch is neither added again
    // nor lost.
    for (int i = 0; i < 2; ++i) {
        const auto summaries = list_world_summaries(w.records, saves, lists({}));
        ASSERT_EQ(summaries.size(), 2u);
        ASSERT_EQ(summaries[0].launches.size(), 1u);
        EXPECT_EQ(summaries[0].launches[0].source, LaunchSource::Game);
        EXPECT_TRUE(summaries[1].launches.empty());
    }
}

// Mod ids match without regard to letter case. The "game" entry and inactive entries don't count,
// so the first two lists both hold the same mods as the launch, a and b.
TEST(WorldListing, MatchesLaunchesWithTheListsOfTheSameMods) {
    const auto launch = [](std::vector<LaunchMod> mods, std::optional<std::string> linked = {}) {
        return WorldLaunch{1, LaunchSource::Worlds, {}, std::move(linked), std::move(mods), {}, {}};
    };
    const auto entry = [](std::string id, std::optional<std::string> version = {},
                          std::optional<bool> active = {}) {
        return CandidateEntry{std::move(id), std::move(version), active};
    };
    const MatchSource source = lists({
        {"Modlists/first.json", "First", {entry("A", "1.2"), entry("b"), entry("game")}},
        {"Modlists/second.json", "Second", {entry("a", "1.2"), entry("B"), entry("c", "", false)}},
        {"Modlists/third.json", "Third", {entry("a", "2.0"), entry("b", "0.1")}},
    });
    const std::vector<LaunchMod> mods{{"a", "A", "1.2.0"}, {"b", "B", "1.0"}};

    // Both the first and the second list differ only in the version of a, so the tie goes to the
    // earlier one. An entry without a version, such as b, makes no difference.
    auto match = match_launch(launch(mods), std::nullopt, source);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->modlist_id, "Modlists/first.json") << "the earliest of the fewest differences";
    EXPECT_EQ(match->status, MatchStatus::NewerVersions);  // 1.2.0 against 1.2: not older
    ASSERT_EQ(match->differences.size(), 1u);
    // 1.2.0 and 1.2 are equal as numbers but still listed as a difference, because the texts are
    // not the same.
    EXPECT_EQ(match->differences[0], (VersionDifference{"a", "A", "1.2.0", "1.2", false}));

    // With equal differences the first list would win; the world's link overrides that order.
    EXPECT_EQ(match_launch(launch(mods), "Modlists/second.json", source)->modlist_id,
              "Modlists/second.json");
    EXPECT_EQ(match_launch(launch(mods, "Modlists/second.json"), "Modlists/first.json", source)
                  ->modlist_id,
              "Modlists/second.json")
        << "the launch's own link wins over the world's";
    // Against the third list a is older (1.2.0 against 2.0) and b is newer (1.0 against 0.1),
    // hence mixed.
    const MatchSource only_third = lists({source.candidates[2]});
    EXPECT_EQ(match_launch(launch(mods), std::nullopt, only_third)->status,
              MatchStatus::MixedVersions);
    // A launch without mods matches nothing, not even an empty list, and one holding only "game"
    // counts as having none.
    EXPECT_FALSE(match_launch(launch({}), std::nullopt, lists({{"Modlists/e.json", "E", {}}})));
    EXPECT_FALSE(match_launch(launch({{"game", "Game", {}}}), std::nullopt,
                              lists({{"Modlists/e.json", "E", {}}})));
}

TEST(WorldListing, ListsOnlyCopiesStillOnDiskWithTheBeforeRestoreCopy) {
    World w;
    WorldRecord record;
    // The recorded sizes are 100 and 7, but only "here.vcdbs" is put on disk, so the 100 must not
    // enter the total.
    record.backups = {{"gone.vcdbs", 2, 100, {}}, {"here.vcdbs", 1, 7, {}}};
    ASSERT_TRUE(write_world_record(w.records, w.save, record).ok());
    w.temp.write("manager/World Backups/" + w.folder.filename().string() + "/here.vcdbs", "1234567");
    w.temp.write("manager/World Backups/" + w.folder.filename().string() + "/before-restore.vcdbs",
                 "123");
    const auto summaries = list_world_summaries(w.records, {w.save}, lists({}));
    ASSERT_EQ(summaries.size(), 1u);
    const WorldSummary& s = summaries[0];
    ASSERT_EQ(s.backups.size(), 1u);
    EXPECT_EQ(s.backups[0].file, "here.vcdbs");
    // 7 bytes for "here.vcdbs" plus 3 for the before-restore copy, which counts towards the total
    // without appearing among the backups.
    EXPECT_EQ(s.backups_bytes, 10);
    EXPECT_TRUE(s.has_before_restore);
    EXPECT_EQ(s.name, "w");
    EXPECT_EQ(s.file_name, "w.vcdbs");
    EXPECT_EQ(s.size_bytes, 11);
    const std::string json = write_world_summaries(summaries);
    EXPECT_NE(json.find("\"backupsBytes\":10.0,\"hasBeforeRestore\":true"), std::string::npos)
        << json;
}

}  // namespace
}  // namespace tovrin::worlds
