// The update offer of an installed mod, the choice of the release to fetch, the download address
// rule, the progress steps of a download and the dependency fix plan.
#include <gtest/gtest.h>

#include "core/moddb/dependency_plan.h"
#include "core/moddb/records.h"
#include "core/moddb/release_choice.h"
#include "core/moddb/release_download.h"
#include "core/moddb/update_offer.h"

namespace tovrin::moddb {
namespace {

ModDbRelease release(std::string version, std::vector<std::string> tags, bool compatible) {
    ModDbRelease r;
    r.version = std::move(version);
    r.downloadUrl = "https://mods.example/files/" + r.version + ".zip";
    r.gameVersions = std::move(tags);
    r.compatible = compatible;
    return r;
}

// Releases are expected newest first, and `compatible` is an index into them, not a version. It is
// not checked against the releases' own flags; nullopt says that none fits.
ModDbInfo info_of(std::vector<ModDbRelease> releases, std::optional<std::uint32_t> compatible) {
    ModDbInfo info;
    info.modId = "carryon";
    info.releases = std::move(releases);
    info.latestCompatibleIndex = compatible;
    return info;
}

// Index 1 is 1.1.0: the newest release, 1.2.0, is tagged for another game version, so the newest
// and the newest compatible release differ.
const ModDbInfo two_releases =
    info_of({release("1.2.0", {"1.22.0"}, false), release("1.1.0", {"1.21.0"}, true)}, 1);

TEST(UpdateOffer, OffersTheNewestCompatibleOrAnUntaggedNewest) {
    // An empty `offered` means that no update may be offered; `compatible` and `message` are then
    // not looked at.
    struct Case {
        const char* name;
        ModDbInfo info;
        std::optional<std::string> installed;
        std::optional<std::string> offered;
        bool compatible;
        std::string message;
    };
    // In the order of the rows: a fitting release wins over a newer one that does not fit; an
    // untagged newest is offered with a warning; one tagged only for other game versions is not
    // offered. An offer must also be newer than the installed version, so 1.5 gets none, as 5 is
    // above the 1 in 1.1.0. Without an installed version there is nothing to compare and the
    // fitting release is offered.
    const Case cases[] = {
        {"newest compatible", two_releases, "1.0.0", "1.1.0", true, "Update available: 1.1.0"},
        {"untagged newest", info_of({release("1.2.0", {}, false)}, std::nullopt), "1.0.0", "1.2.0",
         false, "Update available: 1.2.0 (may not work with your game version)"},
        {"tagged for others only", info_of({release("1.2.0", {"1.22.0"}, false)}, std::nullopt),
         "1.0.0", std::nullopt, false, ""},
        {"installed equal", two_releases, "1.1.0", std::nullopt, false, ""},
        {"installed newer", two_releases, "1.5", std::nullopt, false, ""},
        {"no installed version", two_releases, std::nullopt, "1.1.0", true,
         "Update available: 1.1.0"},
    };
    for (const auto& c : cases) {
        const auto summary = summarize_installed(c.info, c.installed, "1.21.0", false, std::nullopt, false);
        // The ASSERT below would leave the whole test on a missing offer, so rows that expect none
        // are finished here first.
        if (!c.offered) {
            EXPECT_FALSE(summary.update) << c.name;
            continue;
        }
        ASSERT_TRUE(summary.update) << c.name;
        EXPECT_EQ(summary.update->version, *c.offered) << c.name;
        EXPECT_EQ(summary.update->compatible, c.compatible) << c.name;
        EXPECT_EQ(summary.update->message, c.message) << c.name;
    }
    // Only the last argument differs from the first row's call. It sets the excluded flag in the
    // summary and must leave the offer itself alone.
    const auto summary = summarize_installed(two_releases, "1.0.0", "1.21.0", false, std::nullopt, true);
    EXPECT_EQ(summary.latestVersion, "1.2.0");
    EXPECT_EQ(summary.latestCompatibleVersion, "1.1.0");
    EXPECT_EQ(summary.releaseCount, 2u);
    EXPECT_TRUE(summary.update) << "an excluded mod is still offered its update";
    EXPECT_TRUE(summary.excludedFromBulkUpdate);
}

// The Mod DB marks a release without game versions as tagged "0.0.0"; it never sends [].
TEST(UpdateOffer, ReleasesTaggedOnlyZeroAreUntagged) {
    // The three releases cover the tag lists that matter: the zero tag alone, the zero tag beside
    // a real version, and the zero tag twice, once with spaces around it.
    const auto mod = json::Json::parse(R"({"releases":[
        {"modversion":"1.2.0","mainfile":"https://mods.example/1.2.0.zip","tags":["0.0.0"]},
        {"modversion":"1.1.0","mainfile":"https://mods.example/1.1.0.zip","tags":["0.0.0","1.20.0"]},
        {"modversion":"1.0.0","mainfile":"https://mods.example/1.0.0.zip","tags":["0.0.0"," 0.0.0 "]}]})");
    const auto info = read_mod_info("carryon", mod, "1.21.0", false, 0, "https://mods.example");
    ASSERT_EQ(info.releases.size(), 3u);
    EXPECT_TRUE(info.releases[0].gameVersions.empty());
    EXPECT_EQ(info.releases[1].gameVersions, (std::vector<std::string>{"0.0.0", "1.20.0"}))
        << "a real game version beside it keeps the list";
    EXPECT_FALSE(info.releases[0].compatible) << "untagged fits only when there is no target";
    // With the target 1.21.0 nothing fits: 1.2.0 and 1.0.0 count as untagged, and 1.1.0 is tagged
    // for 1.20.0.
    EXPECT_FALSE(info.latestCompatibleIndex);

    // The installed 1.0.0 is the third release. Its two zero tags, one padded with spaces, leave
    // no game versions, so there is no ground to call the installed copy incompatible.
    const auto summary = summarize_installed(info, "1.0.0", "1.21.0", false, std::nullopt, false);
    ASSERT_TRUE(summary.update);
    EXPECT_EQ(summary.update->message,
              "Update available: 1.2.0 (may not work with your game version)");
    EXPECT_TRUE(summary.installedReleaseGameVersions.empty());
    EXPECT_FALSE(summary.installedMayBeIncompatible) << "an untagged install is not flagged";
    // The same record read without a target game version: now the untagged release counts as
    // compatible.
    EXPECT_TRUE(read_mod_info("carryon", mod, std::nullopt, false, 0, "https://mods.example")
                    .releases[0].compatible);
}

TEST(UpdateOffer, ASkippedVersionHoldsTheOfferBackUntilANewerOne) {
    // The release that would be offered is v1.1.0 at index 1. The skipped version is given with
    // spaces and a capital V and must still match it.
    const auto lettered =
        info_of({release("1.2.0", {"1.22.0"}, false), release("v1.1.0", {"1.21.0"}, true)}, 1);
    auto summary = summarize_installed(lettered, "1.0.0", "1.21.0", false, " V1.1.0 ", false);
    EXPECT_FALSE(summary.update);
    // The summary gives the skipped version trimmed and with the small v that the release has, not
    // as it was passed in.
    EXPECT_EQ(summary.skippedVersion, "v1.1.0");

    // Now 1.2.0 fits as well and is the offer. The skip names 1.1.0, which is no longer what would
    // be offered, so it neither holds anything back nor shows in the summary.
    const auto newer = info_of({release("1.2.0", {"1.21.0"}, true), release("1.1.0", {"1.21.0"}, true)}, 0);
    summary = summarize_installed(newer, "1.0.0", "1.21.0", false, "1.1.0", false);
    ASSERT_TRUE(summary.update);
    EXPECT_EQ(summary.update->version, "1.2.0");
    EXPECT_FALSE(summary.skippedVersion);
}

TEST(UpdateOffer, TheInstalledReleaseIsFoundByTextThenByNumbers) {
    // The installed "v1.0" equals no version here as text, so it is found as 1.0 by its numbers.
    // That release is tagged 1.20.0 while the target is 1.21.0, hence the warning flag.
    const auto info = info_of({release("1.1.0", {"1.21.0"}, true), release("1.0", {"1.20.0"}, false)}, 0);
    const auto summary = summarize_installed(info, "v1.0", "1.21.0", true, std::nullopt, false);
    EXPECT_EQ(summary.installedReleaseGameVersions, std::vector<std::string>{"1.20.0"});
    EXPECT_TRUE(summary.installedMayBeIncompatible);

    const auto any = summarize_installed(info, "v1.0", std::nullopt, false, std::nullopt, false);
    EXPECT_FALSE(any.installedMayBeIncompatible) << "no target: every release fits";
    // Version 0.9 is not among the releases, so its game versions are unknown. Unknown is not
    // reported as incompatible.
    const auto unknown = summarize_installed(info, "0.9", "1.21.0", false, std::nullopt, false);
    EXPECT_TRUE(unknown.installedReleaseGameVersions.empty());
    EXPECT_FALSE(unknown.installedMayBeIncompatible);
}

TEST(ReleaseChoice, FindsByTextOrByNumbersWithoutLetters) {
    // The lettered release stands first on purpose: if its letters were dropped when comparing
    // numbers, "v1.2.0" would stop at 1.2.0-rc1 instead of reaching 1.2.0.
    const std::vector<ModDbRelease> releases = {release("1.2.0-rc1", {}, true),
                                                release("1.2.0", {}, true)};
    ASSERT_NE(find_release(releases, "v1.2.0"), nullptr);
    EXPECT_EQ(find_release(releases, "v1.2.0")->version, "1.2.0") << "through the numbers";
    // The text comparison ignores case, so RC1 finds rc1.
    ASSERT_NE(find_release(releases, "1.2.0-RC1"), nullptr);
    EXPECT_EQ(find_release(releases, "1.2.0-RC1")->version, "1.2.0-rc1");
    EXPECT_EQ(find_release({release("1.2.0-rc1", {}, true)}, "1.2.0.1"), nullptr)
        << "a lettered release is found only by its text";
    EXPECT_EQ(find_release(releases, "1.3"), nullptr);

    // A version asked for by name is taken even though 1.2.0 is not marked compatible; the choice
    // by compatibility applies only when no version is named.
    EXPECT_EQ(choose_release(two_releases, std::nullopt, "1.2.0")->version, "1.2.0");
    // With an installed version the choice is the update offer: 1.1.0 for an installed 1.0.0, and
    // nothing once 1.1.0 is installed.
    EXPECT_EQ(choose_release(two_releases, "1.0.0", std::nullopt)->version, "1.1.0");
    EXPECT_EQ(choose_release(two_releases, "1.1.0", std::nullopt), nullptr)
        << "nothing offered for an installed mod: no release";
    // Neither release fits, and there is no installed version to protect, so the newest is better
    // than no install.
    const auto none_fit = info_of({release("2.0.0", {"1.22"}, false), release("1.0.0", {"1.22"}, false)},
                                  std::nullopt);
    EXPECT_EQ(choose_release(none_fit, std::nullopt, std::nullopt)->version, "2.0.0")
        << "a fresh install with no compatible release takes the newest";
}

TEST(ReleaseChoice, DownloadAddressesAreHttpsOrUpgradedAndLoopbackOnlyInTests) {
    // An empty `used` means that the address must be refused. The flag lets plain http through for
    // loopback hosts only; other http addresses are upgraded to https.
    struct Case {
        const char* url;
        bool loopback_allowed;
        std::optional<std::string> used;
    };
    // Spaces around an address are trimmed, and an upgrade changes the scheme but keeps a written
    // port 80. In the file name a '#' would start a fragment and cut the rest off, so it becomes
    // %23. A '+' after ?dl= becomes %2B because servers commonly read it there as a space, while
    // in the path it stays. The '%' in "100%.zip" is not followed by two hex digits and becomes
    // %25, but %20 is already an escape and is not escaped twice.
    const Case cases[] = {
        {"https://mods.example/a.zip", false, "https://mods.example/a.zip"},
        {" http://mods.example:80/a.zip?x ", false, "https://mods.example:80/a.zip?x"},
        {"http://localhost:8080/a.zip", true, "http://localhost:8080/a.zip"},
        {"http://127.0.0.1/a.zip", true, "http://127.0.0.1/a.zip"},
        {"http://[::1]:9/a.zip", true, "http://[::1]:9/a.zip"},
        // In production a plain-http loopback address is refused, never fetched or upgraded.
        {"http://127.0.0.1:5000/a.zip", false, std::nullopt},
        {"HTTPS://mods.example/a.zip", false, std::nullopt},
        {"ftp://mods.example/a.zip", false, std::nullopt},
        {"mods.example/a.zip", false, std::nullopt},
        // The Mod DB writes the file name after ?dl= unencoded: what cannot be sent as it is gets
        // escaped, so the server reads the name it wrote; escapes and the structure stay.
        {"https://mods.example/f/a.zip?dl=My Mod 1.0.zip", false,
         "https://mods.example/f/a.zip?dl=My%20Mod%201.0.zip"},
        {"https://mods.example/f/a.zip?dl=Mod #2.zip", false,
         "https://mods.example/f/a.zip?dl=Mod%20%232.zip"},
        {"https://mods.example/f/100%.zip?dl=100% done.zip", false,
         "https://mods.example/f/100%25.zip?dl=100%25%20done.zip"},
        {"https://mods.example/f/a+b.zip?dl=a+b.zip", false,
         "https://mods.example/f/a+b.zip?dl=a%2Bb.zip"},
        {"https://mods.example/f/a.zip?dl=Größe_ящик.zip", false,
         "https://mods.example/f/a.zip?dl=Gr%C3%B6%C3%9Fe_%D1%8F%D1%89%D0%B8%D0%BA.zip"},
        {"https://mods.example/f/My%20Mod.zip?dl=My%20Mod.zip&x=1", false,
         "https://mods.example/f/My%20Mod.zip?dl=My%20Mod.zip&x=1"},
        {"http://mods.example/a.zip?dl=a\tb|c.zip", false,
         "https://mods.example/a.zip?dl=a%09b%7Cc.zip"},
        {"http://127.0.0.1:5000/files/a.zip?dl=a 1.0.zip", true,
         "http://127.0.0.1:5000/files/a.zip?dl=a%201.0.zip"},
    };
    for (const auto& c : cases) {
        const auto used = checked_download_address(c.url, c.loopback_allowed);
        if (c.used) {
            ASSERT_TRUE(used) << c.url;
            EXPECT_EQ(*used, *c.used);
        } else {
            ASSERT_FALSE(used) << c.url;
            // The error must quote the refused address, so that a user can see which one the Mod
            // DB gave.
            EXPECT_EQ(used.error().message(),
                      std::string("The Mod DB sent something unexpected: refused to download from "
                                  "an insecure address: ") + c.url);
        }
    }
}

TEST(ReleaseDownload, PercentStepsRiseByTwoAndEndAtExactlyOneHundred) {
    // One object serves one download: it remembers the last percentage sent, which is what keeps
    // the steps apart.
    PercentSteps steps;
    std::vector<double> sent;
    // 100 pieces of 10 bytes out of 1000 move the progress by 1 % each, so every second piece
    // reaches a new step: 2, 4 and so on up to 100.
    for (std::uint64_t received = 10; received <= 1000; received += 10)
        if (auto percent = steps.next(received, 1000)) sent.push_back(*percent);
    ASSERT_FALSE(sent.empty());
    // Steps of 2 % allow 50 messages at most, however many pieces arrive.
    EXPECT_LE(sent.size(), 50u);
    EXPECT_EQ(sent.back(), 100.0);
    // The loop stops before the last pair, because 100 is sent even when it comes less than 2
    // after the step before. The 1e-9 allows for rounding in the percentages.
    for (std::size_t i = 1; i + 1 < sent.size(); ++i)
        EXPECT_GE(sent[i] - sent[i - 1], 2.0 - 1e-9) << "only the last, 100, may come sooner";
    // Pieces of 1 %: each step is sent as soon as it is reached, never held back.
    EXPECT_LE(sent.front(), 2.0 + 1e-9);
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_LE(sent[i] - sent[i - 1], 2.0 + 1e-9) << "after " << sent[i - 1];
    // 1100 of 1000 bytes would be 110 %. Since 100 has already been sent, nothing more follows.
    EXPECT_FALSE(steps.next(1100, 1000)) << "more bytes than announced send no second 100";

    // Without a total there is no percentage to work out, and a total of 0 is treated the same
    // way, as it cannot be divided by.
    PercentSteps unknown;
    EXPECT_FALSE(unknown.next(500, std::nullopt));
    EXPECT_FALSE(unknown.next(500, 0));
}

// Builds the key from id and version before either is moved from, so that line must stay first. An
// empty version leaves mod.version unset, which stands for a mod whose version is unknown. Two
// mods with the same id and version get the same key.
mods::InstalledMod installed(std::string id, std::string version,
                             std::vector<mods::Dependency> dependencies = {}, bool active = true,
                             mods::ModSourceKind kind = mods::ModSourceKind::Zip) {
    mods::InstalledMod mod;
    mod.key = "/Mods/" + id + "-" + version + ".zip";
    mod.modId = std::move(id);
    mod.name = "Mod " + mod.modId;
    if (!version.empty()) mod.version = std::move(version);
    mod.dependencies = std::move(dependencies);
    mod.isActive = active;
    mod.sourceKind = kind;
    return mod;
}

// Turns a plan into lines a test can compare: the actions in the plan's order, then the problems.
// A kind of action without a branch here would add no line, so a new kind needs its own.
std::vector<std::string> described(const DependencyPlan& plan) {
    std::vector<std::string> lines;
    for (const auto& action : plan.actions) {
        if (const auto* a = std::get_if<InstallDependency>(&action))
            lines.push_back("install " + a->mod_id + " " + a->version);
        if (const auto* a = std::get_if<UpdateDependency>(&action))
            lines.push_back("update " + a->mod_id + " " + a->required_version);
        if (const auto* a = std::get_if<EnableDependency>(&action))
            lines.push_back("enable " + a->mod_id);
    }
    for (const auto& problem : plan.problems) lines.push_back(problem.mod_id + ": " + problem.text);
    return lines;
}

TEST(DependencyPlan, WalksDepthFirstOncePerIdAndStopsAtCycles) {
    // Followed from root: game and Survival are not in the list and yet bring no action. The
    // disabled liba is enabled, and its libb 1.0.0 is below the needed 2.0.0, so it is updated;
    // libc, named only by that old libb, brings no line. The way back from liba to root ends
    // there. libz has no version but "*" accepts it, its LIBA is already done, and libmissing is
    // installed.
    const std::vector<mods::InstalledMod> mods = {
        installed("root", "1.0.0", {{"game", ""}, {"Survival", "1.0"}, {"liba", "1.0.0"}, {"libz", "*"}}),
        installed("liba", "1.0.0", {{"libb", "2.0.0"}, {"root", ""}}, false),
        installed("libb", "1.0.0", {{"libc", ""}}),
        installed("libz", "", {{"LIBA", ""}, {"libmissing", "1.2"}}),
    };
    const auto plan = dependency_plan_for(mods, mods[0].key);
    ASSERT_TRUE(plan);
    EXPECT_EQ(described(*plan), (std::vector<std::string>{"enable liba", "update libb 2.0.0",
                                                          "install libmissing 1.2"}));
    // A key that no mod has gives no plan at all, which is different from a plan with nothing to
    // do.
    EXPECT_FALSE(dependency_plan_for(mods, "/Mods/nothing.zip"));
}

TEST(DependencyPlan, ReportsWhatItCannotFix) {
    // This liba carries a read error, so its version 1.0.0 must not count as meeting the
    // requirement, although the number would fit.
    auto broken = installed("liba", "1.0.0");
    broken.error = "bad zip";
    auto dll = installed("libd", "1.0.0", {}, true, mods::ModSourceKind::Assembly);
    // The order matters below: index 0 is the mod being planned, and index 2 is the only readable
    // liba, between two unreadable ones.
    const std::vector<mods::InstalledMod> mods = {
        installed("root", "1.0.0", {{"liba", "1.0.0"}, {"libd", " 1.2.0 "}, {"libe", "*"}}),
        broken, installed("liba", "0.9.0"), dll, broken};
    // Replacing index 2 leaves only unreadable copies of liba. The plan must then report the read
    // error, once, even though two copies have it.
    auto unreadable_new_enough = mods;
    unreadable_new_enough[2] = installed("other", "1");
    // The list is taken by value, so adding libe changes neither of the two lists above. It goes
    // to the end, which keeps root at index 0.
    auto named = [&](std::vector<mods::InstalledMod> list) {
        list.push_back(installed("libe", ""));
        return described(*dependency_plan_for(list, list[0].key));
    };
    // The readable 0.9.0 is below 1.0.0 and so gets an update. For libd 1.2.0 is needed and 1.0.0
    // is there, but as an assembly it can only be reported; the spaces around " 1.2.0 " do not
    // reach the message.
    EXPECT_EQ(named(mods),
              (std::vector<std::string>{
                  "update liba 1.0.0",
                  "libd: Needs libd v1.2.0, but the installed copy can't be updated automatically."}))
        << "the readable second copy is judged; '*' with no version is met";
    EXPECT_EQ(named(unreadable_new_enough),
              (std::vector<std::string>{
                  "liba: Mod liba can't be read: bad zip",
                  "libd: Needs libd v1.2.0, but the installed copy can't be updated automatically."}));
}

}  // namespace
}  // namespace tovrin::moddb
