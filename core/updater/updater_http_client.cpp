/*
 * Builds an HTTP client from the setup's version and loopback switch, with fixed limits of 30
 * seconds for connecting and for the whole request, and reduces a creation error to its text.
 */
#include <chrono>

#include "core/updater/updater_setup.h"

namespace tovrin::updater {

Result<http::HttpClient, std::string> updater_http_client(const UpdaterSetup& setup) {
    http::RequestOptions options;
    options.user_agent = "Tovrin/" + setup.manager_version;
    options.connect_timeout = std::chrono::seconds(30);
    options.total_timeout = std::chrono::seconds(30);
    options.allow_loopback_http = setup.allow_loopback_http;
    auto client = http::HttpClient::create(std::move(options));
    if (!client) return Err{std::move(client).error().text};
    return std::move(client).value();
}

}  // namespace tovrin::updater
