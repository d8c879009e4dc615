// The records of the release check: a release of the release list with its assets, the
// release's "latest.json" manifest with one entry per platform, and the check's answer.
//
// Plain values; any thread. Member names are the JSON names of the release feed and the answer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::updater {

struct GhAsset {
    std::string name;
    std::string browser_download_url;
};

struct GhRelease {
    std::string tag_name;
    bool draft = false;
    bool prerelease = false;
    std::optional<std::string> html_url;
    std::optional<std::string> body;
    std::vector<GhAsset> assets;
};

struct PlatformEntry {
    std::string signature;  // Base64 of a minisign signature file for the bytes at `url`
    std::string url;
};

struct Manifest {
    std::string version;                             // written like a release tag
    std::map<std::string, PlatformEntry> platforms;  // by platform key, compared byte for byte
};

struct AvailableUpdate {
    std::string version;  // canonical, without the tag's "v"
    std::optional<std::string> pageUrl;
    std::optional<std::string> notes;
    bool canInstall = false;
    std::optional<Manifest> manifest;
};

// A check's answer: an update, or none when no newer release exists.
struct UpdateAnswer {
    std::optional<AvailableUpdate> update;
};

}  // namespace tovrin::updater
