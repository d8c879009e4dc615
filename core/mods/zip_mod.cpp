// Zip mods: the manifest and the icon read from the archive, remembered in the zip scan cache.

#include "core/mods/manifest.h"
#include "core/mods/mod_readers.h"
#include "core/mods/zip_reader.h"
#include "core/text/utf8.h"

namespace tovrin::mods::detail {

namespace {

struct ZipRead {
    std::optional<ModManifest> manifest;  // absent when the read failed
    std::string failure;                  // why, when it failed
    std::optional<IconBytes> icon;
};

// The icon named by the manifest, else "modicon.png"; any failure just means no icon.
std::optional<IconBytes> read_zip_icon(const ZipArchive& archive,
                                       const std::vector<std::string>& names,
                                       const ModManifest& manifest) {
    std::optional<std::string> entry;
    if (manifest.iconPath) entry = find_zip_entry(names, *manifest.iconPath);
    if (!entry) entry = find_zip_entry(names, kDefaultIconFileName);
    if (!entry) return std::nullopt;
    auto bytes = read_zip_entry(archive, *entry, kMaxIconBytes);
    if (!bytes.ok()) return std::nullopt;
    return IconBytes(bytes->begin(), bytes->end());
}

ZipRead read_archive(const std::filesystem::path& path, std::string_view stem) {
    auto archive = open_zip_archive(path);
    if (!archive.ok()) return ZipRead{std::nullopt, std::move(archive).error(), std::nullopt};

    const std::vector<std::string> names = zip_entry_names(*archive);
    const auto manifest_entry = find_zip_entry(names, kManifestFileName);
    if (!manifest_entry) return ZipRead{std::nullopt, std::string(kMissingManifestError), {}};

    auto bytes = read_zip_entry(*archive, *manifest_entry, kMaxManifestBytes);
    if (!bytes.ok()) return ZipRead{std::nullopt, std::move(bytes).error(), std::nullopt};

    // Authors save manifests in all sorts of encodings; bad bytes must not hide the mod.
    auto manifest = parse_modinfo(valid_utf8(*bytes), stem);
    if (!manifest.ok()) return ZipRead{std::nullopt, std::move(manifest).error(), std::nullopt};

    auto icon = read_zip_icon(*archive, names, *manifest);
    return ZipRead{std::move(manifest).value(), {}, std::move(icon)};
}

}  // namespace

ScannedMod read_zip_mod(const std::filesystem::path& path, std::string_view file_name,
                        std::string_view stem, const EntryMetadata& metadata) {
    {
        auto cache = lock_zip_scan_cache();
        if (auto hit = cache->find_unchanged(path, metadata.size, metadata.modified))
            return ScannedMod{std::move(hit->mod), std::move(hit->icon)};
    }

    InstalledMod mod = new_mod_record(path, file_name, ModSourceKind::Zip, metadata);
    ZipRead read = read_archive(path, stem);
    ScannedMod scanned;
    if (read.manifest) {
        scanned = ScannedMod{apply_manifest(std::move(mod), *read.manifest), std::move(read.icon)};
    } else {
        scanned = ScannedMod{mark_mod_unreadable(std::move(mod), stem, std::move(read.failure)),
                             std::nullopt};
    }

    // The copies are made before the lock is taken; the lock covers only the store.
    ZipScanCacheEntry entry{scanned.mod, scanned.icon, metadata.size, metadata.modified};
    lock_zip_scan_cache()->store(path, std::move(entry));
    return scanned;
}

}  // namespace tovrin::mods::detail
