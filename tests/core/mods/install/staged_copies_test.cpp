// A batch of copies made durable together: everything committed lands complete under its name,
// and a failure or a cancel in the middle of the batch leaves neither a temporary file nor a
// partial file under a final name, and never replaces a file that was there.
#include "core/mods/install/staged_copies.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/install/install_archive.h"
#include "core/mods/install/zip_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Every test gets its own fixture object, so each one starts with a fresh temporary directory.
// Neither Mods nor Other exists at first: the tests leave their creation to stage, or create Mods
// themselves when they need a file there beforehand.
class StagedCopiesTest : public ::testing::Test {
protected:
    // A source file of its own bytes, big enough to take several writes.
    fs::path source(const std::string& name) const {
        // The name stands at both ends of the content, so a copy that is cut short or taken from
        // the wrong source compares unequal. For "a" that makes 307200 dots plus 2 letters, 307202
        // bytes.
        return dir.write("sources/" + name, name + std::string(300 * 1024, '.') + name);
    }

    // Every file name below `folder`, sorted, as "sub/name".
    std::vector<std::string> names_below(const fs::path& folder) const {
        // Lists temporaries as well as final files, which is how the tests prove that nothing was
        // left behind. The folder must exist, because the iterator throws on a missing one.
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_directory())
                names.push_back(fs::relative(entry.path(), folder).generic_string());
        }
        // Directory iteration has no defined order, so the list is sorted before it is compared
        // with a literal one.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must be declared before the two paths below: members are initialised in declaration order
    // and both paths are built from it.
    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    const fs::path other = dir / "Other";
};

TEST_F(StagedCopiesTest, CommitPutsEveryCopyInPlaceInTwoFoldersAndLeavesNoTemporary) {
    StagedCopies batch;
    ASSERT_TRUE(batch.stage(source("a"), mods / "a.zip"));
    ASSERT_TRUE(batch.stage(source("b"), other / "deep" / "b.zip")) << "parents are created";
    ASSERT_TRUE(batch.stage(source("c"), mods / "c.zip"));
    EXPECT_FALSE(fs::exists(mods / "a.zip")) << "nothing is in place before the commit";
    EXPECT_TRUE(batch.stages(mods / "c.zip"));

    const auto outcomes = batch.commit();
    // An ASSERT, since outcomes[1] is read below and a shorter list would be indexed past its end.
    ASSERT_EQ(outcomes.size(), 3u);
    for (const auto& outcome : outcomes) EXPECT_TRUE(outcome.status) << outcome.target;
    // Outcomes come back in the order of staging, so index 1 is the copy that went to the second
    // folder.
    EXPECT_EQ(outcomes[1].target, other / "deep" / "b.zip");
    EXPECT_EQ(read_file(mods / "a.zip"), read_file(dir / "sources/a"));
    EXPECT_EQ(read_file(other / "deep" / "b.zip"), read_file(dir / "sources/b"));
    EXPECT_EQ(names_below(mods), (std::vector<std::string>{"a.zip", "c.zip"}));
    EXPECT_EQ(names_below(other), (std::vector<std::string>{"deep/b.zip"}));
    EXPECT_TRUE(fs::exists(dir / "sources/a")) << "sources stay";
    EXPECT_TRUE(batch.commit().empty()) << "the batch is empty after a commit";
}

// One copy in the middle of three goes wrong; the two around it still land.
struct MiddleFailure {
    const char* name;
    // Breaks the middle copy after it was staged (before the commit).
    std::function<void(const fs::path& temporary, const fs::path& target)> between;
    // What is under the middle target's name afterwards ("" for nothing).
    std::string left_at_target;
};

TEST_F(StagedCopiesTest, AFailureInTheMiddleLeavesNoTemporaryAndNoPartialFile) {
    const std::vector<MiddleFailure> cases = {
        {"a file appears at the target before the commit",
         [](const fs::path&, const fs::path& target) {
             // The stream is a temporary object, closed at the end of this statement, so the text
             // is in the file before commit runs.
             std::ofstream(target) << "the player's own";
         },
         "the player's own"},
        {"the temporary is gone at the commit",
         [](const fs::path& temporary, const fs::path&) { fs::remove(temporary); }, ""},
        {"the temporary became a link at the commit",
         [](const fs::path& temporary, const fs::path&) {
             // create_symlink fails when the path exists, so the staged temporary has to go first.
             // A link left behind would show up in names_below, as /dev/null is not a directory.
             fs::remove(temporary);
             fs::create_symlink("/dev/null", temporary);
         },
         ""},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        // All cases share one fixture. Without this, first.zip from the previous case would make
        // the next stage fail because the name is taken. On the first pass the folder is missing,
        // which remove_all accepts.
        fs::remove_all(mods);
        StagedCopies batch;
        ASSERT_TRUE(batch.stage(source("first"), mods / "first.zip"));
        ASSERT_TRUE(batch.stage(source("middle"), mods / "middle.zip"));
        ASSERT_TRUE(batch.stage(source("last"), mods / "last.zip"));
        // Runs between stage and commit. The temporary's path can be computed from the target
        // alone, so the test reaches it without asking the batch.
        failure.between(process_temporary_path(mods / "middle.zip"), mods / "middle.zip");

        const auto outcomes = batch.commit();
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_TRUE(outcomes[0].status);
        EXPECT_FALSE(outcomes[1].status);
        EXPECT_TRUE(outcomes[2].status);
        EXPECT_EQ(read_file(mods / "first.zip"), read_file(dir / "sources/first"));
        EXPECT_EQ(read_file(mods / "last.zip"), read_file(dir / "sources/last"));
        std::vector<std::string> expected = {"first.zip", "last.zip"};
        // Appending keeps the list sorted, because "middle.zip" comes after "first.zip" and
        // "last.zip".
        if (!failure.left_at_target.empty()) expected.push_back("middle.zip");
        EXPECT_EQ(names_below(mods), expected);
        if (!failure.left_at_target.empty()) {
            EXPECT_EQ(read_file(mods / "middle.zip"), failure.left_at_target);
        }
    }
}

TEST_F(StagedCopiesTest, ARefusedOrFailedStageWritesNothingAndTheRestStillCommits) {
    // An ofstream does not create parent folders, so Mods must exist before taken.zip can be
    // written.
    fs::create_directories(mods);
    std::ofstream(mods / "taken.zip") << "old";
    StagedCopies batch;
    ASSERT_TRUE(batch.stage(source("first"), mods / "first.zip"));
    const auto taken = batch.stage(source("x"), mods / "taken.zip");
    ASSERT_FALSE(taken);
    // The refusal comes at stage time, before any commit, and is reported as an existing file
    // rather than a general I/O failure.
    EXPECT_EQ(taken.error().io_kind(), IoKind::AlreadyExists);
    // No file has the final name yet, so this refusal rests on what the batch itself already
    // holds.
    EXPECT_FALSE(batch.stage(source("y"), mods / "first.zip")) << "staged already";
    EXPECT_FALSE(batch.stage(dir / "sources/missing", mods / "missing.zip"));

    const auto outcomes = batch.commit();
    // Four stage calls but one outcome: a stage that fails adds nothing to the batch.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].status);
    EXPECT_EQ(names_below(mods), (std::vector<std::string>{"first.zip", "taken.zip"}));
    EXPECT_EQ(read_file(mods / "taken.zip"), "old");
    EXPECT_EQ(read_file(mods / "first.zip"), read_file(dir / "sources/first"));
}

TEST_F(StagedCopiesTest, ABatchGivenUpMidwayRemovesItsTemporariesAndInstallsNothing) {
    {
        StagedCopies batch;
        ASSERT_TRUE(batch.stage(source("first"), mods / "first.zip"));
        ASSERT_TRUE(batch.stage(source("second"), mods / "second.zip"));
        // Named so that a start after a crash recognises them and their writer.
        EXPECT_EQ(names_below(mods),
                  (std::vector<std::string>{process_temporary_path("first.zip").native(),
                                            process_temporary_path("second.zip").native()}));
    }
    // The batch went out of scope uncommitted, and its destructor removed both temporaries. The
    // Mods folder itself stays, otherwise names_below would throw.
    EXPECT_TRUE(names_below(mods).empty());

    StagedCopies discarded;
    ASSERT_TRUE(discarded.stage(source("third"), mods / "third.zip"));
    // Does the same clean-up while the object lives on; the commit afterwards finds nothing to do.
    discarded.discard();
    EXPECT_TRUE(names_below(mods).empty());
    EXPECT_TRUE(discarded.commit().empty());
}

TEST_F(StagedCopiesTest, AStagedFreshInstallChecksTheArchiveAndTheNameFirst) {
    const fs::path archive = dir / "download" / "new.zip";
    fs::create_directories(archive.parent_path());
    testing::write_mod_zip(archive);
    ArchiveInstallRequest request;
    request.target = IntoModsFolder{mods};
    request.mod_id = "carryon";
    request.version = "2.0.0";
    request.file_name = "carryon-2.0.0.zip";

    StagedCopies batch;
    const auto staged = stage_fresh_install(request, archive, batch);
    ASSERT_TRUE(staged);
    EXPECT_EQ(*staged, mods / "carryon-2.0.0.zip");
    // Nothing is at the final name yet, so the clash is with the copy staged a moment ago. It is
    // reported with the same text as a name taken in the folder.
    const auto twice = stage_fresh_install(request, archive, batch);
    ASSERT_FALSE(twice);
    EXPECT_EQ(std::get<CoreError::Io>(twice.error().detail).source.text, kNameTakenInModsFolder);

    const fs::path broken = dir.write("download/broken.zip", "not a zip");
    // A free name, so that the next refusal can only come from the archive's content.
    request.file_name = "other.zip";
    EXPECT_FALSE(stage_fresh_install(request, broken, batch));
    EXPECT_FALSE(fs::exists(process_temporary_path(mods / "other.zip")));

    const auto outcomes = batch.commit();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].status);
    EXPECT_EQ(names_below(mods), (std::vector<std::string>{"carryon-2.0.0.zip"}));
    EXPECT_EQ(read_file(mods / "carryon-2.0.0.zip"), read_file(archive));
}

}  // namespace
}  // namespace tovrin::mods
