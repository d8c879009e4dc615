/*
 * Builds the JavaScript that links the page to the shell. The injected script wraps each call in a
 * JSON text with the run's token, posts it to the message handler and unpacks the envelope that
 * comes back into a resolved or rejected promise. Its listeners are kept by event name and id, and
 * are added before the shell is told, so an event that arrives in between is not lost.
 * `page_shell_script` fills the templates' markers, and `event_delivery_script` makes the short
 * text that later feeds an event to those listeners.
 */
#include "app/shell/page_script.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

namespace tovrin::shell {

namespace {

// The shell object. "@TOKEN@" and "@LINKS@" are filled in per run, "@SHELL_OBJECT@" with the
// objects every page-side shell shares.
constexpr std::string_view shell_script = R"js((function () {
    "use strict";
    if (window.__TOVRIN_SHELL__ || location.protocol !== "tovrin:" || location.host !== "localhost") {
        return;
    }
    var handlers = window.webkit && window.webkit.messageHandlers;
    var channel = handlers && handlers.tovrin;
    if (!channel) return;
    var post = channel.postMessage.bind(channel);
    var token = "@TOKEN@";
    var stringify = JSON.stringify, parse = JSON.parse;
    var listeners = new Map();
    var nextId = 1;

    function channelError(reason) {
        return new Error(reason && reason.message ? reason.message : String(reason));
    }

    function call(cmd, args) {
        var text;
        try {
            text = stringify({ token: token, cmd: String(cmd), args: args === undefined ? {} : args });
        } catch (e) {
            return Promise.reject(channelError(e));
        }
        return post(text).then(function (reply) {
            var envelope = parse(reply);
            if (envelope.ok) return envelope.value;
            throw envelope.error;
        }, function (e) {
            throw channelError(e);
        });
    }

    function deliver(name, payload) {
        var subscribed = listeners.get(name);
        if (!subscribed) return;
        Array.from(subscribed.values()).forEach(function (handler) {
            try {
                handler({ event: name, payload: payload });
            } catch (e) {
                setTimeout(function () { throw e; });
            }
        });
    }

    function listen(event, handler) {
        var name = String(event);
        var id = nextId++;
        var subscribed = listeners.get(name);
        if (!subscribed) listeners.set(name, subscribed = new Map());
        subscribed.set(id, handler);
        var done = false;
        function unlisten() {
            if (done) return;
            done = true;
            var current = listeners.get(name);
            if (current) {
                current.delete(id);
                if (current.size === 0) listeners.delete(name);
            }
            call("plugin:event|unlisten", { event: name }).catch(function () {});
        }
        return call("plugin:event|listen", { event: name }).then(function () {
            return unlisten;
        }, function (e) {
            done = true;
            var current = listeners.get(name);
            if (current) current.delete(id);
            throw e;
        });
    }

@SHELL_OBJECT@

    Object.defineProperty(window, "__TOVRIN_SHELL__", { value: shell });
    Object.defineProperty(window, "__TOVRIN_SHELL_DELIVER__", { value: deliver });

    if (@LINKS@) {
        // A click that would open a web link in a new window opens it in the browser instead.
        var schemes = ["http:", "https:", "mailto:", "tel:"];
        window.addEventListener("click", function (e) {
            if (e.defaultPrevented || e.button !== 0 || e.altKey || e.metaKey) return;
            var target = e.target;
            var link = target && target.closest ? target.closest("a[href]") : null;
            if (!link) return;
            if (link.target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
            var url;
            try { url = new URL(link.href, location.href); } catch (err) { return; }
            if (schemes.indexOf(url.protocol) < 0) return;
            e.preventDefault();
            call("open_url", { url: url.href }).catch(function () {});
        });
    }
})();
)js";

// The `dialogs` and `shell` objects, the same for every transport: they need the transport's
// `call(command, args)` and `listen(name, handler)` in scope.
constexpr std::string_view shell_object_text = R"js(    function options(o) { return o && typeof o === "object" ? o : {}; }

    var dialogs = Object.freeze({
        ask: function (message, o) {
            o = options(o);
            return call("plugin:dialog|message", {
                message: String(message), title: o.title, kind: o.kind,
                okLabel: o.okLabel, cancelLabel: o.cancelLabel, question: true
            }).then(function (answer) { return answer === true; });
        },
        message: function (message, o) {
            o = options(o);
            return call("plugin:dialog|message", {
                message: String(message), title: o.title, kind: o.kind, okLabel: o.okLabel,
                question: false
            }).then(function () {});
        },
        open: function (o) {
            o = options(o);
            return call("plugin:dialog|open", {
                title: o.title, defaultPath: o.defaultPath, filters: o.filters,
                directory: o.directory === true
            });
        },
        save: function (o) {
            o = options(o);
            return call("plugin:dialog|save", {
                title: o.title, defaultPath: o.defaultPath, filters: o.filters
            });
        }
    });

    var shell = Object.freeze({
        invoke: function (command, args) { return call(command, args); },
        listen: listen,
        emit: function (event, payload) {
            return call("plugin:event|emit", {
                event: String(event), payload: payload === undefined ? null : payload
            }).then(function () {});
        },
        dialogs: dialogs,
        onDragDrop: function (handler) {
            return listen("@DRAGDROP@", function (e) { handler(e.payload); });
        }
    });
)js";

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. With "a" replaced by "aa", "a-a" becomes "aa-a", the search resumes at index 2,
// finds the "a" at 3 and ends with "aa-aa". `from` must not be empty: an empty text matches at
// every position and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// Sixteen random bytes become 32 hexadecimal digits; the buffer has a 33rd place for the
// terminating null. Digits and the letters a to f need no escaping, which `page_shell_script`
// relies on when it puts the token between quotes.
std::string new_call_token() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// The result is a fragment, not a complete script: it defines `dialogs` and `shell` as local
// variables, and the script around it has to publish them. The event name is put between double
// quotes as it is, so it must not contain a quote or a backslash.
std::string shell_object_script() {
    std::string script(shell_object_text);
    replace_all(script, "@DRAGDROP@", drag_drop_event_name);
    return script;
}

// The finished script does its work only on the page's own origin, with the message handler
// present and no shell object defined yet; otherwise it returns without defining anything. The
// token stays a local variable of the script's function and is not set on `window`. `call_token`
// must be the value that `on_script_message` checks against, or every call from the page is
// refused.
std::string page_shell_script(std::string_view call_token, bool take_over_links) {
    std::string script(shell_script);
    // Goes in where `call` and `listen` are already defined, and ahead of the lines that publish
    // `shell` on the window.
    replace_all(script, "@SHELL_OBJECT@", shell_object_script());
    replace_all(script, "@TOKEN@", call_token);
    // The marker is the condition of an `if`, so "false" leaves the click handler uninstalled.
    // With "true", a plain click on an https link with target "_blank" goes to `open_url`, while
    // the same link without a target stays an ordinary navigation for the navigation policy to
    // judge.
    replace_all(script, "@LINKS@", take_over_links ? "true" : "false");
    return script;
}

// The name is escaped here but the payload is pasted in as it is, so it must already be valid
// JSON. The name a"b with the payload {"n":1} ends as the arguments ("a\"b",{"n":1}).
std::string event_delivery_script(std::string_view name, std::string_view payload_json) {
    // The `replace` handler swaps invalid UTF-8 for the replacement character; by default `dump`
    // would throw on it.
    const std::string quoted_name =
        nlohmann::json(std::string(name))
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The guard makes the text do nothing in a document where the shell script has not defined the
    // function, instead of raising an error there.
    std::string script = "window.__TOVRIN_SHELL_DELIVER__&&window.__TOVRIN_SHELL_DELIVER__(";
    script += quoted_name;
    script += ',';
    script += payload_json;
    script += ");";
    return script;
}

}  // namespace tovrin::shell
