// Zip mods: the manifest and the icon read from the archive, remembered in the zip scan cache.
// An ordinary archive is read by the scan's own reader (core/mods/zip_fast_reader.h); whatever
// that reader leaves alone is read with libzip from the start, so both give the same result.

#include "core/mods/manifest.h"
#include "core/mods/mod_readers.h"
#include "core/mods/zip_fast_reader.h"
#include "core/mods/zip_reader.h"
#include "core/text/utf8.h"

namespace tovrin::mods::detail {

namespace {

struct ZipRead {
    std::optional<ModManifest> manifest;  // absent when the read failed
    std::string failure;                  // why, when it failed
    SharedIcon icon;
};

ZipRead failed_read(std::string failure) { return ZipRead{std::nullopt, std::move(failure), {}}; }

// Authors save manifests in all sorts of encodings; bad bytes must not hide the mod.
Result<ModManifest, std::string> parse_zipped_manifest(std::string_view bytes,
                                                       std::string_view stem) {
    if (is_valid_utf8(bytes)) return parse_modinfo(bytes, stem);
    return parse_modinfo(valid_utf8(bytes), stem);
}

// The entry of the icon: the one the manifest names, else "modicon.png".
std::optional<std::string> icon_entry(const std::vector<std::string>& names,
                                      const ModManifest& manifest) {
    std::optional<std::string> entry;
    if (manifest.iconPath) entry = find_zip_entry(names, *manifest.iconPath);
    if (!entry) entry = find_zip_entry(names, kDefaultIconFileName);
    return entry;
}

// Any failure just means no icon.
SharedIcon read_zip_icon(const ZipArchive& archive, const std::vector<std::string>& names,
                         const ModManifest& manifest) {
    const auto entry = icon_entry(names, manifest);
    if (!entry) return {};
    auto bytes = read_zip_entry(archive, *entry, kMaxIconBytes);
    if (!bytes.ok()) return {};
    return IconBytes(bytes->begin(), bytes->end());
}

ZipRead read_with_libzip(const std::filesystem::path& path, std::string_view stem) {
    auto archive = open_zip_archive(path);
    if (!archive.ok()) return failed_read(std::move(archive).error());

    const std::vector<std::string> names = zip_entry_names(*archive);
    const auto manifest_entry = find_zip_entry(names, kManifestFileName);
    if (!manifest_entry) return failed_read(std::string(kMissingManifestError));

    auto bytes = read_zip_entry(*archive, *manifest_entry, kMaxManifestBytes);
    if (!bytes.ok()) return failed_read(std::move(bytes).error());

    auto manifest = parse_zipped_manifest(*bytes, stem);
    if (!manifest.ok()) return failed_read(std::move(manifest).error());

    SharedIcon icon = read_zip_icon(*archive, names, *manifest);
    return ZipRead{std::move(manifest).value(), {}, std::move(icon)};
}

// The same read through the scan's own reader; none when the archive is unusual.
std::optional<ZipRead> read_directly(const std::filesystem::path& path, std::string_view stem) {
    auto archive = FastZipArchive::open(path);
    if (!archive) return std::nullopt;

    const std::vector<std::string>& names = archive->names();
    const auto manifest_entry = find_zip_entry(names, kManifestFileName);
    if (!manifest_entry) return failed_read(std::string(kMissingManifestError));

    std::string_view bytes;
    switch (archive->read_text(*manifest_entry, kMaxManifestBytes, bytes)) {
        case FastZipStatus::Read:
            break;
        case FastZipStatus::TooLarge:
            return failed_read(*manifest_entry + " is too large");
        case FastZipStatus::Unusual:
            return std::nullopt;
    }
    auto manifest = parse_zipped_manifest(bytes, stem);
    if (!manifest.ok()) return failed_read(std::move(manifest).error());

    SharedIcon icon;
    if (const auto entry = icon_entry(names, *manifest)) {
        IconBytes icon_bytes;
        const FastZipStatus status = archive->read_bytes(*entry, kMaxIconBytes, icon_bytes);
        if (status == FastZipStatus::Unusual) return std::nullopt;
        if (status == FastZipStatus::Read) icon = std::move(icon_bytes);
    }
    return ZipRead{std::move(manifest).value(), {}, std::move(icon)};
}

ZipRead read_archive(const std::filesystem::path& path, std::string_view stem) {
    if (auto read = read_directly(path, stem)) return std::move(*read);
    return read_with_libzip(path, stem);
}

}  // namespace

ScannedMod read_zip_mod(const std::filesystem::path& path, std::string_view file_name,
                        std::string_view stem, const EntryMetadata& metadata) {
    std::string key = zip_cache_key(path);
    SharedZipScanCacheEntry hit =
        share_zip_scan_cache()->find_unchanged(key, metadata.size, metadata.modified);
    // The record is copied after the lock is gone; the icon is shared, not copied.
    if (hit) return ScannedMod{clone_scanned_mod(hit->mod), hit->icon};

    InstalledMod mod = new_mod_record(path, file_name, ModSourceKind::Zip, metadata);
    ZipRead read = read_archive(path, stem);
    ScannedMod scanned;
    if (read.manifest) {
        scanned = ScannedMod{apply_manifest(std::move(mod), *read.manifest), std::move(read.icon)};
    } else {
        scanned = ScannedMod{mark_mod_unreadable(std::move(mod), stem, std::move(read.failure)),
                             std::nullopt};
    }

    auto entry = std::make_shared<const ZipScanCacheEntry>(
        ZipScanCacheEntry{scanned.mod, scanned.icon, metadata.size, metadata.modified});
    share_zip_scan_cache()->store(std::move(key), std::move(entry));
    return scanned;
}

}  // namespace tovrin::mods::detail
