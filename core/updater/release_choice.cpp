#include "core/updater/release_choice.h"

namespace tovrin::updater {

namespace {

std::optional<ReleaseVersion> eligible_version(const GhRelease& release,
                                               const ReleaseVersion& running) {
    const bool stable_only = running.pre.empty();
    if (release.draft) return std::nullopt;
    if (stable_only && release.prerelease) return std::nullopt;
    auto version = parse_release_version(release.tag_name);
    if (!version) return std::nullopt;
    if (stable_only && !version->pre.empty()) return std::nullopt;
    if (compare_release_versions(*version, running) <= 0) return std::nullopt;
    return version;
}

}  // namespace

std::optional<ChosenRelease> choose_newest_release(const std::vector<GhRelease>& releases,
                                                   const ReleaseVersion& running) {
    std::optional<ChosenRelease> chosen;
    for (std::size_t i = 0; i < releases.size(); ++i) {
        auto version = eligible_version(releases[i], running);
        if (!version) continue;
        if (!chosen || compare_release_versions(*version, chosen->version) >= 0)
            chosen = ChosenRelease{i, std::move(*version)};
    }
    return chosen;
}

}  // namespace tovrin::updater
