// The zip scan cache: unchanged zips are not reopened and share their icon bytes, changed ones are
// read again, and pruning forgets zips that are gone.
#include "core/mods/zip_scan_cache.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/mods/mod_entry.h"
#include "support/temp_dir.h"
#include "zip_builder.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// Replaces the file's bytes while keeping its size and last-write time, so that only a reopened
// archive can see the change.
void swap_content_unnoticed(const fs::path& path, const std::string& bytes) {
    const struct timespec before = testing::modified_of(path);
    ASSERT_EQ(fs::file_size(path), bytes.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    testing::set_modified(path, before.tv_sec, before.tv_nsec);
}

// Two valid zips of the same size whose manifests differ.
struct SameSizeZips {
    std::string first;
    std::string second;
};

SameSizeZips same_size_zips(const TempDir& dir) {
    const auto a = testing::write_zip(dir / "a.tmp",
                                      {{"modinfo.json", R"({"modid": "first"})", ZIP_CM_STORE}});
    const auto b = testing::write_zip(dir / "b.tmp",
                                      {{"modinfo.json", R"({"modid": "secnd"})", ZIP_CM_STORE}});
    SameSizeZips zips{tovrin::testing::read_file(a), tovrin::testing::read_file(b)};
    fs::remove(a);
    fs::remove(b);
    return zips;
}

TEST(ZipScanCache, UnchangedZipIsNotReopened) {
    const TempDir dir;
    const SameSizeZips zips = same_size_zips(dir);
    ASSERT_EQ(zips.first.size(), zips.second.size());
    const auto path = dir.write("Mods/m.zip", zips.first);

    EXPECT_EQ(scan_mod_entry(path)->mod.modId, "first");
    swap_content_unnoticed(path, zips.second);
    EXPECT_EQ(scan_mod_entry(path)->mod.modId, "first");  // served from the cache

    testing::set_modified(path, 1'600'000'000);
    EXPECT_EQ(scan_mod_entry(path)->mod.modId, "secnd");  // a new time: read again

    // A broken zip keeps its error until it changes.
    const std::string garbage(zips.first.size(), 'g');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;
    testing::set_modified(path, 1'600'000'100);
    EXPECT_EQ(scan_mod_entry(path)->mod.error, "Not a zip archive");
    swap_content_unnoticed(path, zips.first);
    EXPECT_EQ(scan_mod_entry(path)->mod.error, "Not a zip archive");
}

TEST(ZipScanCache, PruningForgetsZipsThatAreGone) {
    const TempDir dir;
    const SameSizeZips zips = same_size_zips(dir);
    const auto kept = testing::write_mod_zip(dir / "kept.zip", R"({"modid": "kept"})");
    const auto gone = dir.write("gone.zip", zips.first);
    testing::set_modified(gone, 1'600'000'000);
    ASSERT_TRUE(scan_mod_entry(kept).has_value());
    ASSERT_EQ(scan_mod_entry(gone)->mod.modId, "first");

    fs::remove(gone);
    // Paths compare component by component: a doubled separator is the same zip.
    lock_zip_scan_cache()->retain_only({dir.path() / "" / "kept.zip"});
    EXPECT_TRUE(lock_zip_scan_cache()->contains(kept));
    EXPECT_FALSE(lock_zip_scan_cache()->contains(gone));

    // The same size and time come back with other content: it is read, not remembered.
    dir.write("gone.zip", zips.second);
    testing::set_modified(gone, 1'600'000'000);
    EXPECT_EQ(scan_mod_entry(gone)->mod.modId, "secnd");
}

TEST(ZipScanCache, AScanForgetsTheZipsItDidNotSeeAndKeepsTheRest) {
    const TempDir dir;
    const auto kept = testing::write_mod_zip(dir / "kept.zip", R"({"modid": "kept"})");
    const auto changed = testing::write_mod_zip(dir / "changed.zip", R"({"modid": "old"})");
    const auto gone = testing::write_mod_zip(dir / "gone.zip", R"({"modid": "gone"})");
    for (const auto& path : {kept, changed, gone}) ASSERT_TRUE(scan_mod_entry(path).has_value());

    // Seeing every entry again (one of them read anew) forgets nothing.
    std::uint64_t scan = lock_zip_scan_cache()->begin_scan();
    testing::write_mod_zip(changed, R"({"modid": "new, longer"})");
    for (const auto& path : {kept, changed, gone}) ASSERT_TRUE(scan_mod_entry(path).has_value());
    lock_zip_scan_cache()->forget_unseen(scan);
    for (const auto& path : {kept, changed, gone}) EXPECT_TRUE(lock_zip_scan_cache()->contains(path));
    EXPECT_EQ(scan_mod_entry(changed)->mod.modId, "new, longer");

    // The next scan does not see gone.zip: only that one is forgotten.
    scan = lock_zip_scan_cache()->begin_scan();
    ASSERT_TRUE(scan_mod_entry(kept).has_value());
    ASSERT_TRUE(scan_mod_entry(changed).has_value());
    lock_zip_scan_cache()->forget_unseen(scan);
    EXPECT_TRUE(lock_zip_scan_cache()->contains(kept));
    EXPECT_TRUE(lock_zip_scan_cache()->contains(changed));
    EXPECT_FALSE(lock_zip_scan_cache()->contains(gone));
}

TEST(ZipScanCache, AHitSharesTheIconBytesInsteadOfCopyingThem) {
    const TempDir dir;
    const auto path = testing::write_zip(
        dir / "Mods/icon.zip",
        {{"modinfo.json", R"({"modid": "iconic"})"}, {"modicon.png", std::string(8192, 'i')}});
    const auto first = scan_mod_entry(path);
    ASSERT_TRUE(first.has_value() && first->icon.has_value());
    const auto again = scan_mod_entry(path);
    ASSERT_TRUE(again.has_value() && again->icon.has_value());
    // One copy of the bytes, held by the cache and by every scan that found the zip unchanged.
    EXPECT_EQ(again->icon.shared().get(), first->icon.shared().get());
    EXPECT_EQ(again->mod, first->mod);

    // A changed zip is read again into bytes of its own.
    testing::set_modified(path, 1'600'000'000);
    const auto changed = scan_mod_entry(path);
    ASSERT_TRUE(changed.has_value() && changed->icon.has_value());
    EXPECT_NE(changed->icon.shared().get(), first->icon.shared().get());
    EXPECT_TRUE(changed->icon == first->icon);
}

// The parallel readers of a scan look up and store side by side under shared access; the
// whole-cache operations afterwards see every entry, whichever shard it landed in.
TEST(ZipScanCache, LookupsAndStoresFromManyThreadsAllLand) {
    ZipScanCache cache;
    constexpr int kEntries = 400;
    const auto key_of = [](int i) { return "/data/Mods/mod" + std::to_string(i) + ".zip"; };
    const std::uint64_t scan = cache.begin_scan();
    std::vector<std::thread> readers;
    for (int thread = 0; thread < 8; ++thread) {
        readers.emplace_back([&, thread] {
            for (int i = thread; i < kEntries; i += 8) {
                EXPECT_EQ(cache.find_unchanged(key_of(i), 10, FileTime{}), nullptr);
                auto entry = std::make_shared<const ZipScanCacheEntry>(
                    ZipScanCacheEntry{InstalledMod{}, SharedIcon{}, 10, FileTime{}});
                cache.store(key_of(i), entry);
                EXPECT_EQ(cache.find_unchanged(key_of(i), 10, FileTime{}), entry);
            }
        });
    }
    for (std::thread& reader : readers) reader.join();

    cache.forget_unseen(scan);  // every entry was seen: all stay
    for (int i = 0; i < kEntries; ++i) EXPECT_TRUE(cache.contains(key_of(i))) << i;

    const std::uint64_t next = cache.begin_scan();
    for (int i = 0; i < kEntries; i += 2) (void)cache.find_unchanged(key_of(i), 10, FileTime{});
    cache.forget_unseen(next);  // the odd ones went unseen
    for (int i = 0; i < kEntries; ++i) EXPECT_EQ(cache.contains(key_of(i)), i % 2 == 0) << i;

    cache.retain_only({key_of(0), key_of(3)});
    EXPECT_TRUE(cache.contains(key_of(0)));
    EXPECT_FALSE(cache.contains(key_of(2)));
    EXPECT_FALSE(cache.contains(key_of(3)));  // already forgotten
}

TEST(ZipScanCache, KeysCompareComponents) {
    EXPECT_EQ(zip_cache_key("/a//b/./c.zip"), zip_cache_key("/a/b/c.zip"));
    EXPECT_EQ(zip_cache_key("/a/b/"), zip_cache_key("/a/b"));
    EXPECT_NE(zip_cache_key("/a/B.zip"), zip_cache_key("/a/b.zip"));
    EXPECT_NE(zip_cache_key("/a/b.zip"), zip_cache_key("a/b.zip"));
}

}  // namespace
}  // namespace tovrin::mods
