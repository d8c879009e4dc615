// Writing modlist text in its one fixed form.

#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/packed_config.h"

namespace tovrin::modlists {

namespace {

using json::Json;

// A key is written only when its member is present, so absent never turns into null. Text that is
// present but empty still goes out as "".
void put(Json& object, const char* key, const std::optional<std::string>& text) {
    if (text) object[key] = *text;
}

// The test asks whether the flag is present, not whether it is true: a present false is written as
// false.
void put(Json& object, const char* key, const std::optional<bool>& flag) {
    if (flag) object[key] = *flag;
}

Json mod_json(const ModlistMod& mod, bool pack_contents) {
    Json out = Json::object();
    put(out, "modId", mod.modId);
    put(out, "version", mod.version);
    put(out, "isActive", mod.isActive);
    put(out, "configurationFileName", mod.configurationFileName);
    // encode_br64 unpacks its input before packing, so content kept in packed form is not wrapped
    // a second time. With pack_contents off, the text goes out exactly as the list holds it.
    if (mod.configurationContent) {
        out["configurationContent"] =
            pack_contents ? encode_br64(*mod.configurationContent) : *mod.configurationContent;
    }
    return out;
}

// Unlike the members written through put, an absent registry id becomes an explicit null, so the
// key is there in both kinds of link.
Json registry_id_json(const std::optional<std::string>& id) { return id ? Json(*id) : Json(); }

Json subscription_json(const OnlineSubscription& link) {
    Json out = Json::object();
    out["registryId"] = registry_id_json(link.registryId);
    out["syncedRevision"] = link.syncedRevision;
    out["lastKnownRemoteRevision"] = link.lastKnownRemoteRevision;
    put(out, "subscribedAtUtc", link.subscribedAtUtc);
    put(out, "lastSyncedAtUtc", link.lastSyncedAtUtc);
    put(out, "lastCheckedAtUtc", link.lastCheckedAtUtc);
    put(out, "uploaderId", link.uploaderId);
    return out;
}

Json published_json(const PublishedLink& link) {
    Json out = Json::object();
    out["registryId"] = registry_id_json(link.registryId);
    out["revision"] = link.revision;
    put(out, "publishedAtUtc", link.publishedAtUtc);
    put(out, "fingerprint", link.fingerprint);
    return out;
}

}  // namespace

// Content here stays plain whatever modlist_json was asked to pack; packing applies only to the
// configurationContent of a mod entry.
Json config_entry_json(const ModlistConfig& config) {
    Json out = Json::object();
    put(out, "modId", config.modId);
    put(out, "fileName", config.fileName);
    put(out, "relativePath", config.relativePath);
    put(out, "content", config.content);
    return out;
}

// Present but empty vectors are written as [], while absent ones leave no key, so the two states
// stay distinct in the output.
Json modlist_json(const Modlist& list, bool pack_contents) {
    Json out = Json::object();
    put(out, "name", list.name);
    put(out, "description", list.description);
    put(out, "icon", list.icon);
    put(out, "iconColor", list.iconColor);
    put(out, "version", list.version);
    put(out, "gameVersion", list.gameVersion);
    put(out, "uploader", list.uploader);
    if (list.disabledEntries) {
        // The reference into out is used only until the next key is added, since adding keys may
        // move the stored members. The same holds for mods and configs below.
        Json& entries = out["disabledEntries"] = Json::array();
        for (const std::string& entry : *list.disabledEntries) entries.push_back(entry);
    }
    if (list.mods) {
        Json& mods = out["mods"] = Json::array();
        for (const ModlistMod& mod : *list.mods) mods.push_back(mod_json(mod, pack_contents));
    }
    if (list.configurations) {
        Json& configs = out["configurations"] = Json::array();
        for (const ModlistConfig& config : *list.configurations)
            configs.push_back(config_entry_json(config));
    }
    put(out, "includeModStatus", list.includeModStatus);
    put(out, "includeModVersions", list.includeModVersions);
    put(out, "exclusive", list.exclusive);
    if (list.onlineSubscription)
        out["onlineSubscription"] = subscription_json(*list.onlineSubscription);
    if (list.published) out["published"] = published_json(*list.published);
    return out;
}

// Contents are packed in this text form; callers that need them as held use modlist_json with
// pack_contents false.
std::string write_modlist_json(const Modlist& list) {
    return json::write_pretty(modlist_json(list, true));
}

}  // namespace tovrin::modlists
