// Keeps the web view on our own origin: navigations elsewhere (in any frame) are refused, new
// windows are never opened, and a response the web view cannot show (which would become a
// download) is refused too. Main thread.
#include "app/logging/log.h"
#include "app/shell/call_admission.h"
#include "app/shell/shell_state.h"
#include "core/text/echo.h"

namespace tovrin::shell {

namespace {

// Ignoring the decision is what cancels the load; the log line is the only trace of it, and the
// page gets no message from here.
void refuse(WebKitPolicyDecision* decision, const char* what, const char* uri) {
    log::info(shell_log_target, "Refused {} {}", what, echoed(uri ? uri : "(no address)"));
    webkit_policy_decision_ignore(decision);
}

// The text belongs to the request inside the decision, so it must not be freed or kept after the
// handler returns. It is null when there is no action or request.
const char* request_uri(WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(decision);
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    return request ? webkit_uri_request_get_uri(request) : nullptr;
}

// Returning TRUE tells WebKit that the decision has been made here; FALSE leaves it to WebKit's
// default handling.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            const char* uri = request_uri(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            if (is_own_origin_uri(uri)) {
                webkit_policy_decision_use(decision);
            } else {
                refuse(decision, "a navigation to", uri);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            // Refused even for an address of our own origin. With link handling on, the page
            // script has already sent ordinary web links to the browser, so those clicks do not
            // get this far.
            refuse(decision, "a new window for",
                   request_uri(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // A type the view can show needs no decision of ours, so the default handling loads
            // it.
            if (webkit_response_policy_decision_is_mime_type_supported(response)) return FALSE;
            WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
            refuse(decision, "a download of",
                   request ? webkit_uri_request_get_uri(request) : nullptr);
            return TRUE;
        }
        default:
            // A decision type not listed above is refused rather than left to the default.
            webkit_policy_decision_ignore(decision);
            return TRUE;
    }
}

}  // namespace

// `create_web_view` calls this before `start_page` loads the first address, so that first
// navigation is judged too.
void connect_navigation_policy(ShellState& state, WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &state);
}

}  // namespace tovrin::shell
