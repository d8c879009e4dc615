// World ids, the "world.json" record, the saves listing and remembered launches.
#include <thread>

#include <gtest/gtest.h>

#include "core/log/core_log.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_records.h"
#include "core/worlds/world_saves.h"
#include "core/mods/zip_builder.h"
#include "support/temp_dir.h"

namespace tovrin::worlds {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// Collects what the core logs while it lives.
struct CapturedLog {
    std::vector<std::string> lines;
    core_log::Sink previous;
    CapturedLog() {
        // The sink holds a pointer to this object, so a captured log must stay where it was
        // created. It appends without a lock of its own.
        previous = core_log::install_sink([this](core_log::Level, std::string_view, const std::string& text) {
            lines.push_back(text);
        });
    }
    // Puts the previous sink back before `lines` is destroyed; otherwise later messages would be
    // written into a dead object.
    ~CapturedLog() { core_log::install_sink(previous); }
};

TEST(WorldId, FromTheStemAndTheWholePath) {
    // On this system "\\" is no separator, so only the digits of a Windows path are comparable.
    EXPECT_TRUE(world_record_id("C:\\Games\\Data\\Saves\\My World.vcdbs").ends_with("-da349ded"));
    // Together with the check above, this shows that two spellings of one Windows path share their
    // digits, while the readable part keeps the spelling it was given.
    EXPECT_EQ(world_record_id("C:/games/data/saves/my world.vcdbs"), "my world-da349ded")
        << "separators and letter case don't change the digits";
    // Each bracket becomes an underscore, and the space between the words stays.
    EXPECT_TRUE(world_record_id("/d/Saves/Test (2).vcdbs").starts_with("Test _2_-"));
    // A blank stem leaves nothing readable, so the id is the eight digits alone, without a dash.
    EXPECT_EQ(world_record_id("/d/Saves/   .vcdbs").size(), 8u);
    EXPECT_TRUE(world_record_id("/d/Saves/Été.vcdbs").starts_with("Été-"));
    // 39 letters and a space, then more: the cut leaves a trailing space that is trimmed.
    const std::string stem = std::string(39, 'a') + " tail";
    // The id is 39 letters, a dash and the digits, so the digits start at position 40. They are
    // taken from the id itself, so the check concerns only the trimmed readable part.
    EXPECT_EQ(world_record_id("/d/Saves/" + stem + ".vcdbs"),
              std::string(39, 'a') + "-" + world_record_id("/d/Saves/" + stem + ".vcdbs").substr(40));
    // The same file name in two folders must not share a record, so the folder has to enter the
    // digits.
    EXPECT_NE(world_record_id("/a/Saves/w.vcdbs"), world_record_id("/b/Saves/w.vcdbs"));
}

TEST(WorldRecord, WritesEveryKeyAndReadsBackWithTheAskedPath) {
    TempDir temp;
    const fs::path save = "/data/Saves/w.vcdbs";
    WorldRecord record;
    // A wrong path on purpose: both the file and the record read back must carry the path passed
    // to the call, not this one.
    record.save_path = "elsewhere";
    // The launch carries a match as well, which is written as null and comes back absent, so a
    // stored record never brings an outdated match with it.
    record.launches.push_back({5, LaunchSource::Worlds, std::nullopt, std::nullopt,
                               {{"a", "A", std::nullopt}}, std::nullopt,
                               ModlistMatch{"Modlists/x.json", "x", MatchStatus::Exact, {}}});
    ASSERT_TRUE(write_world_record(temp.path(), save, record).ok());
    const std::string text =
        tovrin::testing::read_file(temp / world_record_id(save) / "world.json");
    // Compares the exact text, which fixes the key order, the indent of two spaces, absent values
    // written as null, whole numbers as "5.0" and no line end after the last bracket.
    EXPECT_EQ(text,
              "{\n  \"savePath\": \"/data/Saves/w.vcdbs\",\n  \"linkedModlist\": null,\n"
              "  \"launches\": [\n    {\n      \"atMs\": 5.0,\n      \"source\": \"worlds\",\n"
              "      \"gameVersion\": null,\n      \"linkedModlist\": null,\n      \"mods\": [\n"
              "        {\n          \"modId\": \"a\",\n          \"name\": \"A\",\n"
              "          \"version\": null\n        }\n      ],\n      \"backup\": null,\n"
              "      \"matched\": null\n    }\n  ],\n  \"backups\": []\n}");
    const WorldRecord read = read_world_record(temp.path(), save);
    EXPECT_EQ(read.save_path, "/data/Saves/w.vcdbs");
    ASSERT_EQ(read.launches.size(), 1u);
    EXPECT_EQ(read.launches[0].matched, std::nullopt);
}

// Reading is all or nothing: one bad launch, a repeated key or trailing text empties the whole
// record instead of keeping the parts that parse.
TEST(WorldRecord, ABrokenRecordReadsEmptyAndIsKeptBeforeAWriteReplacesIt) {
    const fs::path save = "/data/Saves/w.vcdbs";
    const std::vector<std::string> broken = {
        "{\"launches\":[{\"atMs\":1,\"source\":\"game\"}]}",   // a launch without mods
        "{\"linkedModlist\":\"a\",\"linkedModlist\":\"b\"}",    // a key twice
        "{\"backups\":[]} trailing",                            // text after the value
        "{\"launches\":[{\"atMs\":1,\"source\":\"other\",\"mods\":[]}]}",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        TempDir temp;
        const fs::path folder = temp / world_record_id(save);
        temp.write(folder.filename().string() + "/world.json", text);
        // Created after the setup and anew for each text, so the single line expected below
        // belongs to this read.
        CapturedLog log;
        const WorldRecord read = read_world_record(temp.path(), save);
        EXPECT_TRUE(read.launches.empty() && read.backups.empty() && !read.linked_modlist);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.lines[0].starts_with("Could not read ")) << log.lines[0];

        // The change starts from an empty record, since the old one can't be parsed, and then
        // replaces the file. The old text would be lost there if it were not set aside first.
        ASSERT_TRUE(change_world_record(temp.path(), save, [](WorldRecord& r) {
                        r.linked_modlist = "Modlists/a.json";
                        return true;
                    }).ok());
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("world.unreadable-"))
                kept.push_back(tovrin::testing::read_file(entry.path()));
        // Exactly one file is kept, and it holds the broken text unaltered.
        EXPECT_EQ(kept, std::vector<std::string>{text});
        EXPECT_EQ(read_world_record(temp.path(), save).linked_modlist, "Modlists/a.json");
    }
}

TEST(WorldRecord, AWriteIsRefusedWhenTheOldRecordCannotBeRead) {
    TempDir temp;
    const fs::path save = "/data/Saves/w.vcdbs";
    // Unlike text that doesn't parse, a record that can't be read at all can't be set aside, so
    // the write fails and leaves what is there.
    fs::create_directories(temp / world_record_id(save) / "world.json");  // a folder: unreadable
    EXPECT_FALSE(write_world_record(temp.path(), save, WorldRecord{}).ok());
    EXPECT_TRUE(fs::is_directory(temp / world_record_id(save) / "world.json"));
}

// Four threads add 25 entries each to one record. Every change reads, edits and writes the whole
// file, so two overlapping changes would drop an entry and the count would fall below 100.
TEST(WorldRecord, ChangesFromSeveralThreadsAreNeverLost) {
    TempDir temp;
    const fs::path save = "/data/Saves/w.vcdbs";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                (void)change_world_record(temp.path(), save, [](WorldRecord& record) {
                    record.backups.push_back({"c", 0, 0, std::nullopt});
                    return true;
                });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(read_world_record(temp.path(), save).backups.size(), 100u);
}

// A linked world (kept on another disk) is a world with its target's time; a dangling link and a
// link to a folder are not.
TEST(WorldSaves, OnlyVcdbsFilesNewestFirst) {
    TempDir temp;
    // The extension is matched without regard to letter case.
    const fs::path old_save = temp.write("data/Saves/Old.VCDBS", "1");
    const fs::path new_save = temp.write("data/Saves/new.vcdbs", "2");
    const fs::path ancient = temp.write("data/Saves/ancient.vcdbs", "3");
    const fs::path elsewhere = temp.write("elsewhere/kept.vcdbs", "4");
    temp.write("data/Saves/notes.txt", "x");
    // A folder with the right extension, which must not be listed as a world.
    fs::create_directories(temp / "data/Saves/folder.vcdbs");
    const fs::path linked = temp / "data/Saves/link.vcdbs";
    fs::create_symlink(elsewhere, linked);
    fs::create_symlink(temp / "gone.vcdbs", temp / "data/Saves/dangling.vcdbs");
    fs::create_directory_symlink(temp / "elsewhere", temp / "data/Saves/folder link.vcdbs");
    mods::testing::set_modified(old_save, 1'700'000'000);
    mods::testing::set_modified(new_save, 1'800'000'000);
    // Set on the target, not the link, and between the times of the new and the old save. The
    // link's place in the middle of the list therefore proves that the target's time is used.
    mods::testing::set_modified(elsewhere, 1'750'000'000);
    // A time before 1970 reads as no time at all, yet the save is still listed, after those that
    // have one.
    mods::testing::set_modified(ancient, -100);
    EXPECT_EQ(list_world_saves(temp / "data"),
              (std::vector<fs::path>{new_save, linked, old_save, ancient}));
    EXPECT_EQ(file_modified_ms(ancient), std::nullopt);
    EXPECT_TRUE(list_world_saves(temp / "missing").empty());
}

TEST(LaunchMemory, KeepsTheNewestFiveLaunchesAndOnePendingLaunch) {
    TempDir temp;
    const fs::path save = "/data/Saves/w.vcdbs";
    // The 5 is added last but is the oldest, so keeping the latest additions would give a wrong
    // list. The launches are ordered by their time and cut to five, which drops 10 and 5.
    for (double at : {10, 20, 30, 40, 50, 60, 5})
        ASSERT_TRUE(add_world_launch(temp.path(), save, {at, LaunchSource::Worlds, {}, {}, {}, {}, {}})
                        .ok());
    std::vector<double> times;
    for (const WorldLaunch& launch : read_world_record(temp.path(), save).launches)
        times.push_back(launch.at_ms);
    EXPECT_EQ(times, (std::vector<double>{60, 50, 40, 30, 20}));

    ASSERT_TRUE(write_pending_launch(temp.path(), {1, "1.21", {{"a", "A", "1.0"}}}).ok());
    // The second pending launch replaces the first completely; neither its game version nor its
    // mods carry over.
    ASSERT_TRUE(write_pending_launch(temp.path(), {2, std::nullopt, {}}).ok());
    EXPECT_EQ(read_pending_launch(temp.path()), (PendingLaunch{2, std::nullopt, {}}));
}

}  // namespace
}  // namespace tovrin::worlds
