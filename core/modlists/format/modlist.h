// The modlist model: a named set of mods with optional versions and on/off states, optional mod
// configuration files, and optional links to the community store. The same model is a saved
// list, an automatic backup, an exported file, the payload of a modlist PDF and the content of a
// published list.
//
// Every field is optional (absent is not the same as an empty text or list), except the revision
// numbers of the two links, which are 0 when the text gave none. Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovrin::modlists {

struct ModlistMod {
    std::optional<std::string> modId;
    std::optional<std::string> version;
    std::optional<bool> isActive;
    // The older shape of a mod's configuration file; the content is held unpacked.
    std::optional<std::string> configurationFileName;
    std::optional<std::string> configurationContent;

    bool operator==(const ModlistMod&) const = default;
};

struct ModlistConfig {
    std::optional<std::string> modId;
    std::optional<std::string> fileName;
    std::optional<std::string> relativePath;  // under ModConfig, with "/"
    std::optional<std::string> content;

    bool operator==(const ModlistConfig&) const = default;
};

// The link of a local copy to the online list it follows.
struct OnlineSubscription {
    std::optional<std::string> registryId;
    double syncedRevision = 0;
    double lastKnownRemoteRevision = 0;
    std::optional<std::string> subscribedAtUtc;
    std::optional<std::string> lastSyncedAtUtc;
    std::optional<std::string> lastCheckedAtUtc;
    // The player key of the author who published it: a record under the same id from anyone
    // else is not the list this copy follows.
    std::optional<std::string> uploaderId;

    bool operator==(const OnlineSubscription&) const = default;
};

// The link of a saved list to its published copy.
struct PublishedLink {
    std::optional<std::string> registryId;
    double revision = 0;
    std::optional<std::string> publishedAtUtc;
    std::optional<std::string> fingerprint;

    bool operator==(const PublishedLink&) const = default;
};

struct Modlist {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;
    std::optional<std::string> version;
    std::optional<std::string> gameVersion;
    std::optional<std::string> uploader;
    std::optional<std::vector<std::string>> disabledEntries;
    std::optional<std::vector<ModlistMod>> mods;
    std::optional<std::vector<ModlistConfig>> configurations;
    std::optional<bool> includeModStatus;
    std::optional<bool> includeModVersions;
    std::optional<bool> exclusive;
    std::optional<OnlineSubscription> onlineSubscription;
    std::optional<PublishedLink> published;

    bool operator==(const Modlist&) const = default;
};

}  // namespace tovrin::modlists
