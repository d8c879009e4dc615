#include "tools/devtool/serve_shim.h"

#include "app/shell/page_script.h"

namespace tovrin::devtool {

namespace {

// "@TOKEN@" and "@DRAGDROP@" are filled in per run.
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

    function options(o) { return o && typeof o === "object" ? o : {}; }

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

    Object.defineProperty(window, "__TOVRIN_SHELL__", { value: shell });
})();
)js";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string serve_shim_script(std::string_view token) {
    std::string script(shim_script);
    replace_all(script, "@TOKEN@", token);
    replace_all(script, "@DRAGDROP@", shell::drag_drop_event_name);
    return script;
}

}  // namespace tovrin::devtool
