#include "app/shell/call_admission.h"

#include <glib.h>

namespace tovrin::shell {

bool is_own_origin_uri(const char* uri) {
    if (!uri) return false;
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return false;
    const char* scheme = g_uri_get_scheme(parsed);
    const char* host = g_uri_get_host(parsed);
    const bool own = scheme && g_ascii_strcasecmp(scheme, "tovrin") == 0 && host &&
                     g_ascii_strcasecmp(host, "localhost") == 0 && g_uri_get_port(parsed) == -1 &&
                     g_uri_get_userinfo(parsed) == nullptr;
    g_uri_unref(parsed);
    return own;
}

Result<AdmittedCall, std::string> admit_page_message(const std::optional<std::string>& message,
                                                     std::string_view call_token,
                                                     const char* page_uri) {
    if (!message) return Err{std::string("the message is not a text")};
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*message, nullptr, false);
    const auto token = parsed.is_object() ? parsed.find("token") : parsed.end();
    if (token == parsed.end() || !token->is_string() || call_token.empty() ||
        token->get_ref<const std::string&>() != call_token)
        return Err{std::string("it carries no valid call token")};
    if (!is_own_origin_uri(page_uri))
        return Err{std::string("the window does not show the manager's page")};
    const auto cmd = parsed.find("cmd");
    if (cmd == parsed.end() || !cmd->is_string()) return Err{std::string("it names no command")};
    AdmittedCall call{cmd->get<std::string>(), nlohmann::ordered_json::object()};
    if (const auto args = parsed.find("args"); args != parsed.end()) call.args = std::move(*args);
    return call;
}

}  // namespace tovrin::shell
