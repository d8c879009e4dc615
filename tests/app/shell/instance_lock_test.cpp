/*
 * Checks that one process per folder and name holds the primary role and hears of later starts.
 * acquire decides the role, listen installs the primary's callback, and the notice arrives only
 * while the default main context is being turned, hence the waiting helper. Destroying the
 * primary's lock frees the role.
 */
#include "app/shell/instance_lock.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::shell {
namespace {

// Turns the default main context until `done` holds or a generous limit has passed.
template <class Condition>
bool iterate_until(Condition done) {
    bool timed_out = false;
    // The timer also wakes the blocking iteration below, which could otherwise wait for ever when
    // no event comes.
    const guint limit = g_timeout_add_seconds(
        10,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            // FALSE makes GLib drop the source, so it must be removed by hand only when it has not
            // fired.
            return FALSE;
        },
        &timed_out);
    while (!done() && !timed_out) g_main_context_iteration(nullptr, TRUE);
    if (!timed_out) g_source_remove(limit);
    // Asked once more, so a condition met in the very turn that timed out still counts.
    return done();
}

TEST(InstanceLockTest, ALaterStartFindsTheFirstAndIsHeardByIt) {
    tovrin::testing::TempDir dir;
    auto first = InstanceLock::acquire(dir.path(), "com.example.app");
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_EQ((*first)->role(), InstanceLock::Role::Primary);
    int second_starts = 0;
    (*first)->listen([&] { ++second_starts; });

    struct stat socket_info {};
    ASSERT_EQ(::stat((dir / "com.example.app.sock").c_str(), &socket_info), 0);
    EXPECT_TRUE(S_ISSOCK(socket_info.st_mode));
    // The mask covers the group and other bits: 0600 gives 0, while 0660 would give 060.
    EXPECT_EQ(socket_info.st_mode & 077, 0u);  // only this user may connect

    // Two rounds show that the first keeps listening after one notice.
    for (int expected = 1; expected <= 2; ++expected) {
        auto later = InstanceLock::acquire(dir.path(), "com.example.app");
        ASSERT_TRUE(later.ok());
        EXPECT_EQ((*later)->role(), InstanceLock::Role::Secondary);
        EXPECT_TRUE(iterate_until([&] { return second_starts == expected; }));
    }
}

TEST(InstanceLockTest, TheLockIsFreeAgainOnceTheFirstHasEnded) {
    tovrin::testing::TempDir dir;
    {
        auto first = InstanceLock::acquire(dir.path(), "app");
        ASSERT_TRUE(first.ok());
        EXPECT_EQ((*first)->role(), InstanceLock::Role::Primary);
    }
    auto next = InstanceLock::acquire(dir.path(), "app");
    ASSERT_TRUE(next.ok());
    EXPECT_EQ((*next)->role(), InstanceLock::Role::Primary);
}

TEST(InstanceLockTest, AFolderThatCannotHoldTheLockIsAnError) {
    tovrin::testing::TempDir dir;
    // A plain file stands where the folder should be, so nothing can be opened beneath it.
    dir.write("file", "");
    const auto lock = InstanceLock::acquire(dir / "file", "app");
    ASSERT_FALSE(lock.ok());
    EXPECT_NE(lock.error().find("cannot open"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace tovrin::shell
