/*
 * Holds the browser script that gives the page its shell object, and fills in the script's two
 * markers. In the page, a call becomes a fetch whose envelope is unwrapped into a value or a
 * rejection. Events come the other way: one EventSource is opened when the script runs, and each
 * message goes to the handlers kept under its event name, over a copy of the list, so a handler
 * may unsubscribe while it runs. An observer rewrites icon addresses as images appear or change.
 * The shell object is defined last, over these functions, and a page that already has one is left
 * alone.
 */
#include "tools/devtool/serve_shim.h"

#include "app/shell/page_script.h"

namespace tovrin::devtool {

namespace {

// "@TOKEN@" is filled in per run, "@SHELL_OBJECT@" with the shell objects every page-side shell
// shares.
constexpr std::string_view shim_script = R"js((function () {
    "use strict";
    if (window.__TOVRIN_SHELL__) return;
    var token = "@TOKEN@";
    var fetchFromServer = window.fetch.bind(window);
    var stringify = JSON.stringify, parse = JSON.parse;
    var listeners = new Map();
    var nextId = 1;

    function call(cmd, args) {
        var body;
        try {
            body = stringify(args === undefined ? {} : args);
        } catch (e) {
            return Promise.reject(new Error(e && e.message ? e.message : String(e)));
        }
        return fetchFromServer("/ipc/" + encodeURIComponent(String(cmd)), {
            method: "POST",
            headers: { "Content-Type": "application/json", "X-Tovrin-Token": token },
            body: body,
            cache: "no-store"
        }).then(function (response) {
            if (!response.ok) throw new Error("The bridge answered HTTP " + response.status);
            return response.text();
        }).then(function (text) {
            var envelope = parse(text);
            if (envelope.ok) return envelope.value;
            throw envelope.error;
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

    // One stream for the page's lifetime; the browser reconnects it by itself after a break.
    var streamOpen = new Promise(function (resolve, reject) {
        var source = new EventSource("/events?token=" + encodeURIComponent(token));
        source.onopen = function () { resolve(); };
        source.onerror = function () {
            if (source.readyState === EventSource.CLOSED) {
                reject(new Error("The event stream could not be opened."));
            }
        };
        source.onmessage = function (message) {
            var event;
            try {
                event = parse(message.data);
            } catch (e) {
                return;
            }
            deliver(event.event, event.payload);
        };
    });
    streamOpen.catch(function () {});

    function forget(name, id) {
        var current = listeners.get(name);
        if (!current) return;
        current.delete(id);
        if (current.size === 0) listeners.delete(name);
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
            forget(name, id);
        }
        return streamOpen.then(function () {
            return unlisten;
        }, function (e) {
            unlisten();
            throw e;
        });
    }

    // The page addresses mod icons by the window's own scheme, which chromium cannot load; they
    // are mapped onto this server's icon route (with the token) as they appear.
    var iconPrefix = "tovrin://localhost/icon/";
    function mapIcon(element) {
        var source = element.getAttribute("src");
        if (source && source.indexOf(iconPrefix) === 0) {
            element.setAttribute("src", "/icon/" + source.slice(iconPrefix.length) +
                "?token=" + encodeURIComponent(token));
        }
    }
    new MutationObserver(function (records) {
        records.forEach(function (record) {
            if (record.type === "attributes") {
                if (record.target.tagName === "IMG") mapIcon(record.target);
                return;
            }
            record.addedNodes.forEach(function (node) {
                if (node.nodeType !== 1) return;
                if (node.tagName === "IMG") mapIcon(node);
                Array.prototype.forEach.call(node.querySelectorAll("img"), mapIcon);
            });
        });
    }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["src"] });

@SHELL_OBJECT@

    Object.defineProperty(window, "__TOVRIN_SHELL__", { value: shell });
})();
)js";

// Replaces `from` everywhere in `text`, in place. `from` must not be empty: an empty string is
// found at every position, so the loop would never end. `to` may be longer or shorter than `from`.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
    // again: "x" to "xx" in "axb" hits at 1, gives "axxb" and looks on from 3.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string serve_shim_script(std::string_view token) {
    // The template is a constant, so each call fills in a copy of its own.
    std::string script(shim_script);
    // The inserted text becomes part of the script's function body: it can use `call` and
    // `listen`, and it has to declare `shell`, which the last statement hands to the window.
    replace_all(script, "@SHELL_OBJECT@", shell::shell_object_script());
    // Comes second, so a token marker inside the inserted shell object is filled in as well. The
    // token goes unescaped into a quoted JavaScript string: a quote or a backslash in it would
    // break the script, hexadecimal digits cannot.
    replace_all(script, "@TOKEN@", token);
    return script;
}

}  // namespace tovrin::devtool
