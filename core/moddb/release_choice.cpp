/*
 * Picks one release out of a mod's list and turns its link into an address that may be fetched.
 * choose_release goes from the most specific wish to the least and uses find_release for matching
 * by version, while checked_download_address works separately on the link text. The pointers
 * returned point into the caller's release list, so they are valid only while that list is alive
 * and unchanged.
 */
#include "core/moddb/release_choice.h"

#include <fmt/format.h>

#include "core/http/address_escape.h"

#include "core/moddb/update_offer.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::moddb {

namespace {

// Lets find_release spot versions such as "1.2.0-rc.1", which must match by their text and not by
// their normalised form.
bool has_ascii_letter(std::string_view text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

bool is_loopback_host(std::string_view rest) {
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, end);
    // Cuts a trailing port only when it is all digits: "localhost:8080/x" gives "localhost". In
    // "[::1]" the text after the last colon is "1]", so the address stays whole, and "[::1]:8080"
    // gives "[::1]".
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (!port.empty() &&
            port.find_first_not_of("0123456789") == std::string_view::npos)
            host = host.substr(0, colon);
    }
    return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

}  // namespace

const ModDbRelease* find_release(const std::vector<ModDbRelease>& releases,
                                 std::string_view wanted) {
    // When the wanted text does not normalise, only the case-insensitive comparison can match.
    const auto wanted_normal = normalize_version(wanted);
    for (const auto& release : releases) {
        if (equals_ignoring_ascii_case(release.version, wanted)) return &release;
        if (wanted_normal && !has_ascii_letter(release.version) &&
            normalize_version(release.version) == wanted_normal)
            return &release;
    }
    return nullptr;
}

const ModDbRelease* choose_release(const ModDbInfo& info,
                                   const std::optional<std::string>& installed_version,
                                   const std::optional<std::string>& requested_version) {
    // A requested version that is not in the list gives null; there is no fallback to another
    // release.
    if (requested_version) return find_release(info.releases, *requested_version);
    if (const ModDbRelease* offered = offered_release(info, installed_version))
        return find_release(info.releases, offered->version);
    // An installed mod without an offer has nothing to fetch; the choices below are for fresh
    // installs.
    if (installed_version) return nullptr;
    // The bounds check guards against an index that does not fit the list.
    if (info.latestCompatibleIndex && *info.latestCompatibleIndex < info.releases.size())
        return &info.releases[*info.latestCompatibleIndex];
    return info.releases.empty() ? nullptr : &info.releases.front();
}

Result<std::string, ModDbError> checked_download_address(std::string_view download_url,
                                                         bool allow_loopback_http) {
    const std::string_view address = trim_white_space(download_url);
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    if (address.starts_with(https)) return http::escape_address(address);
    if (address.starts_with(http)) {
        const std::string_view rest = address.substr(http.size());
        // A loopback host without permission falls through to the error and is not upgraded to
        // https.
        if (is_loopback_host(rest)) {
            if (allow_loopback_http) return http::escape_address(address);
        } else {
            return http::escape_address(fmt::format("https://{}", rest));
        }
    }
    return Err{ModDbError::unexpected(
        fmt::format("refused to download from an insecure address: {}", download_url))};
}

}  // namespace tovrin::moddb
