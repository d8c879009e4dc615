// The test binary's entry: the tests, or the window probe when TOVRIN_WINDOW_PROBE is set.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/config/embedded_files.h"
#include "app/lib.h"
#include "app/restart.h"
#include "tests/app/window/window_probe.h"

namespace tovrin::window_testing {

namespace {

// The JavaScript that run_window_probe puts into the page once the @…@ marks are filled in. A mode
// matching none of the named branches, such as "1", falls through to the bridge checks at the end.
// @SCRIPTS@ stands outside quotes, so its JSON array becomes an array literal; the other marks sit
// inside string literals, so their values must not contain a double quote or a backslash. The
// launch count is kept in localStorage because it must outlive the process. The js delimiter is
// needed: the text contains "(missing)", whose end would close a plain raw string.
constexpr std::string_view probe_script = R"js((async function () {
    function out(what, value) {
        console.log("tovrin-probe " + JSON.stringify({ what: what, value: value }));
    }
    function settle(promise) {
        return promise.then(function (v) { return { ok: true, value: v === undefined ? null : v }; },
            function (e) {
                return { ok: false, error: e instanceof Error ? "Error: " + e.message : e };
            });
    }
    function pause(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }
    // The page's markup holds the frame drawn when the page was built, whose buttons do nothing
    // until React takes over; React's own elements carry its internal keys.
    function live(el) {
        return !!el && Object.keys(el).some(function (key) { return key.indexOf("__react") === 0; });
    }
    function image(src) {
        return new Promise(function (resolve) {
            var img = new Image();
            img.onload = function () { resolve({ loaded: true, width: img.naturalWidth }); };
            img.onerror = function () { resolve({ loaded: false }); };
            img.src = src;
        });
    }

    var shell = window.__TOVRIN_SHELL__;
    if ("@MODE@" === "description") {
        var byText = function (text) {
            return Array.prototype.find.call(document.querySelectorAll("button"),
                function (el) { return live(el) && el.textContent.trim() === text; });
        };
        var wait = async function (find) {
            for (var w = 0; w < 300; ++w) { var found = find(); if (found) return found; await pause(100); }
            return null;
        };
        var nav = await wait(function () { return byText("Browse the Mod DB"); });
        if (nav) nav.click();
        var card = await wait(function () { return document.querySelector('.mod-card[data-mod-id="wagonworks"]'); });
        out("card", !!card);
        if (!card) return;
        card.click();
        var body = await wait(function () { return document.querySelector(".mod-window__description"); });
        out("description", !!body);
        if (!body) return;
        var styles = {};
        ["grid", "flex", "pair", "alone"].forEach(function (name) {
            var el = body.querySelector('[data-case="' + name + '"]');
            styles[name] = el ? el.getAttribute("style") : "(missing)";
        });
        out("forbidden", body.querySelectorAll("script, iframe, form, input, button, [class], [id]").length);
        out("styles", styles);
        out("ran", window.__descriptionRan === true);
        var before = location.href;
        ["web", "script", "file"].forEach(function (name) {
            var link = body.querySelector('[data-case="' + name + '"]');
            if (link) link.click();
        });
        var web = body.querySelector('[data-case="web"]');
        if (web) web.dispatchEvent(new MouseEvent("auxclick", { bubbles: true, cancelable: true, button: 1 }));
        await pause(500);
        out("still-here", location.href === before);
        out("done", 0);
        return;
    }
    if ("@MODE@" === "builder") {
        var launches = Number(localStorage.getItem("tovrin-probe-launches") || "0") + 1;
        localStorage.setItem("tovrin-probe-launches", String(launches));
        if (launches > 1) {
            var stored = localStorage.getItem("tovrin-builder");
            out("draft", stored === null ? null : JSON.parse(stored));
            out("done", launches);
            return;
        }
        function find(test) {
            return Array.prototype.find.call(document.querySelectorAll("button, input"),
                function (el) { return live(el) && test(el); });
        }
        var browse = null;
        for (var b = 0; b < 100 && !browse; ++b) {
            browse = find(function (el) { return el.textContent.trim() === "Browse the Mod DB"; });
            if (!browse) await pause(100);
        }
        if (browse) browse.click();
        var field = null;
        for (var f = 0; f < 100 && !field; ++f) {
            field = find(function (el) { return el.getAttribute("aria-label") === "Name for the new modlist"; });
            if (!field) await pause(100);
        }
        out("builder-shown", !!field);
        if (!field) return;
        // Typed the way React hears it, then the window is closed at once: the draft's own
        // write (100 ms after the change) has not run yet.
        var setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
        setValue.call(field, "Closed at once");
        field.dispatchEvent(new Event("input", { bubbles: true }));
        out("typed", localStorage.getItem("tovrin-builder"));
        shell.invoke("probe_close", {});
        return;
    }
    if ("@MODE@" === "drop") {
        var dropped = false;
        await shell.onDragDrop(function (e) {
            out("drag", e);
            if (e.kind === "drop" && !dropped) {
                dropped = true;
                setTimeout(function () { out("still-here", location.href); out("done", 0); }, 500);
            }
        });
        document.addEventListener("dragover", function (e) { e.preventDefault(); });
        out("drop-ready", true);
        return;
    }
    if ("@MODE@" === "dialogs") {
        out("dialogs-ready", true);
        window.alert("Look!");
        out("alert", true);
        out("confirm", window.confirm("Continue?"));
        out("ask", await settle(shell.dialogs.ask("Delete the mod?",
            { title: "Probe question", okLabel: "Delete_it", cancelLabel: "Keep" })));
        out("ask-again", await settle(shell.dialogs.ask("Really?", { title: "Probe question 2" })));
        out("message", await settle(shell.dialogs.message("Done.",
            { title: "Probe message", kind: "warning", okLabel: "Fine" })));
        out("open", await settle(shell.dialogs.open({ title: "Probe open",
            filters: [{ name: "Text", extensions: ["txt"] }] })));
        out("save", await settle(shell.dialogs.save({ title: "Probe save",
            defaultPath: "@HOME@/chosen.json" })));
        out("done", 0);
        return;
    }
    out("shell", !!shell && Object.isFrozen(shell) && Object.isFrozen(shell.dialogs));
    if (!shell) return;
    window.__TOVRIN_SHELL__ = null;
    out("shell-kept", window.__TOVRIN_SHELL__ === shell);

    var root = document.getElementById("root");
    for (var i = 0; root && i < 50 && !live(root.firstElementChild); ++i) await pause(100);
    out("rendered", root ? live(root.firstElementChild) : "no root");
    // Every script of the page loads as a module from the shell's scheme under the page's policy
    // (a module only runs when served with a JavaScript type).
    var chunks = {};
    var scripts = @SCRIPTS@;
    for (var s = 0; s < scripts.length; ++s) {
        chunks[scripts[s]] = await import("tovrin://localhost" + scripts[s]).then(
            function () { return true; }, function (e) { return String(e); });
    }
    out("chunks", chunks);

    out("version", await settle(shell.invoke("plugin:app|version", {})));
    out("app_info", await settle(shell.invoke("app_info", {})));
    out("unknown", await settle(shell.invoke("no_such_command", { a: 1 })));
    out("opener", await settle(shell.invoke("plugin:opener|open_url", { url: "https://example.org/" })));
    out("set_title", await settle(shell.invoke("plugin:window|set_title", { title: "x" })));
    out("window-state", await settle(shell.invoke("plugin:window-state|filename", {})));
    var operations = {};
    var asked = [["window|inner_size", {}], ["window|outer_size", {}],
        ["window|scale_factor", {}], ["window|theme", {}], ["window|title", {}],
        ["window|is_maximized", {}], ["window|current_monitor", {}],
        ["window|get_all_windows", {}], ["webview|webview_size", {}],
        ["app|name", {}], ["app|supports_multiple_windows", {}], ["resources|close", { rid: 1 }],
        ["path|join", { paths: ["/a", "b/../c", "d"] }], ["path|basename", { path: "/x/y.json" }],
        ["path|resolve_directory", { directory: "AppConfig" }],
        ["tray|new", {}], ["menu|new", {}], ["image|new", {}], ["window|set_size", {}]];
    for (var k = 0; k < asked.length; ++k) {
        operations[asked[k][0]] = await settle(shell.invoke("plugin:" + asked[k][0], asked[k][1]));
    }
    out("operations", operations);
    out("inner", { width: window.innerWidth, height: window.innerHeight,
        ratio: window.devicePixelRatio });
    var channel = window.webkit.messageHandlers.tovrin;
    out("forged", await settle(channel.postMessage(JSON.stringify(
        { token: "forged", cmd: "plugin:app|version", args: {} })).then(JSON.parse)));

    var received = [];
    var unlisten = await shell.listen("probe-event", function (e) { received.push(e); });
    await shell.emit("probe-event", { n: 1 });
    await shell.emit("other-event", { n: 9 });
    for (var j = 0; j < 50 && received.length === 0; ++j) await pause(20);
    unlisten();
    await shell.emit("probe-event", { n: 2 });
    await pause(200);
    out("events", received);

    out("icon", await image("tovrin://localhost/icon/@ICON@"));
    out("missing-icon", await image("tovrin://localhost/icon/ffffffffffffffff"));
    out("fetch", await settle(fetch("tovrin://localhost/index.html").then(function (r) { return r.status; })));
    var evaluated = "blocked";
    try { evaluated = eval("'allowed'"); } catch (e) {}
    out("eval", evaluated);
    var before = location.href;
    location.href = "https://example.org/";
    await pause(300);
    out("navigation", location.href === before);

    function link(href, target) {
        var a = document.createElement("a");
        a.href = href;
        if (target) a.target = target;
        document.body.appendChild(a);
        return a;
    }
    link("https://example.org/new-window", "_blank").click();
    link("https://example.org/ctrl-click").dispatchEvent(
        new MouseEvent("click", { bubbles: true, cancelable: true, ctrlKey: true, button: 0 }));
    link("ftp://example.org/not-web", "_blank").click();
    await pause(300);
    out("links-done", true);

    var launch = Number(localStorage.getItem("tovrin-probe-launches") || "0") + 1;
    localStorage.setItem("tovrin-probe-launches", String(launch));
    out("launch", launch);
    if (launch === 1) {
        await pause(500);
        await settle(shell.invoke("probe_restart", {}));
    } else {
        out("done", launch);
    }
})();
)js";

// Closes the manager's window the way the window manager does (its delete event).
gboolean close_main_window(gpointer) {
    // The returned list belongs to the caller, but the windows in it do not.
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        // Toplevels of other kinds, such as dialogs, are passed over. The close request goes
        // through the delete event, so the window's own handlers run first and can still write
        // state or hold the closing back; destroying the window here would skip that.
        if (GTK_IS_APPLICATION_WINDOW(item->data)) gtk_window_close(GTK_WINDOW(item->data));
    }
    // Frees the list's links only; the windows stay with GTK.
    g_list_free(windows);
    // Makes the idle callback run once. If it stayed installed, the main loop would ask for the
    // closing again each time it fell idle.
    return G_SOURCE_REMOVE;
}

// Works on its own copy of the text, from left to right. With "a@X@b@X@", "@X@" and "12", the
// first match at 1 gives "a12b@X@", the search goes on at 3, and the match at 4 gives "a12b12".
// `from` must not be empty: an empty string is found at every position, so the loop would not end.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // The next search starts behind the inserted text, so a replacement that itself contains
    // `from` is not replaced again and the loop still ends.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

nlohmann::json embedded_page_scripts() {
    // Starts as an array and not as JSON null, so that a page without scripts gives "[]"; the
    // probe script reads its length, which would throw on null.
    nlohmann::json paths = nlohmann::json::array();
    for (const app::EmbeddedFile& file : app::embedded_frontend().files) {
        // The match is on the exact ending, so "/a.js.map" and "/a.mjs" are left out.
        if (file.path.ends_with(".js")) paths.push_back(file.path);
    }
    return paths;
}

// Fills in the script and the hooks first, then hands control to the manager's start-up. The probe
// variable must be set when this is called, because its value is used below without a null check;
// main calls it only after testing for that.
int run_window_probe() {
    app::StartupTestHooks hooks;
    const char* home = std::getenv("HOME");
    // The innermost call runs first: icon key, mode, home folder, script list. Each later pass
    // also sees the text inserted earlier, so an inserted value must not contain a mark that is
    // still to be filled. With mode "drop", the test "@MODE@" === "drop" becomes "drop" ===
    // "drop", and the tests for the other modes compare unequal.
    hooks.shell.extra_user_script =
        replaced(replaced(replaced(replaced(std::string(probe_script), "@ICON@", probe_icon_key),
                                   "@MODE@", std::getenv(probe_variable)),
                          "@HOME@", home ? home : "/tmp"),
                 "@SCRIPTS@", embedded_page_scripts().dump());
    // The script reports through console.log, and the tests read the reports from the process's
    // output, so the two have to be joined here.
    hooks.shell.console_to_standard_output = true;
    const app::EmbeddedFile* png = app::embedded_window_icons().find("/tovrin-32.png");
    // Begins as an empty vector, not a null pointer. If the PNG is not found or cannot be
    // unpacked, the known key still gets a valid pointer, to zero bytes, and so stays distinct
    // from an unknown key.
    auto icon = std::make_shared<const std::vector<std::uint8_t>>();
    if (png) {
        if (auto bytes = app::unpack(*png)) {
            // The unpacked data ends with this block, so its bytes are copied into a vector that
            // the shared pointer keeps alive.
            icon = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
        }
    }
    // Captures the pointer by value, so the hook shares ownership of the bytes and does not depend
    // on this function's local variable. Any other key gets a null pointer, which is the case the
    // "missing-icon" report exercises.
    hooks.icons = [icon](std::string_view key) {
        return key == probe_icon_key ? icon : app::SharedIconBytes{};
    };
    // Returning true marks a call as answered here; false declines it, as for "app_info", which
    // the tests expect the manager to answer.
    hooks.commands = [](shell::PageCall& call, shell::ShellServices&) {
        if (call.name == "open_url") {  // reported instead of opening a browser
            const nlohmann::json report = {{"what", "open_url"}, {"value", call.args}};
            // Uses the same prefix and the same two keys as the script's out(), so probe_reports
            // reads both kinds of line alike. The compact dump stays on one line and puts no space
            // after the colon, which matters because a test counts the literal text
            // "what":"open_url".
            std::printf("tovrin-probe %s\n", report.dump().c_str());
            // Output sent to a file is buffered in blocks. Without the flush a waiting scenario
            // would see the line late, and a restart that replaces the process would lose it.
            std::fflush(stdout);
            call.responder.resolve(nullptr);
            return true;
        }
        if (call.name == "probe_close") {  // as the player's close button does
            call.responder.resolve(nullptr);
            // The closing waits for the main loop's next idle moment, so this handler has
            // returned, with the page's call already answered, before the window starts to close.
            g_idle_add(close_main_window, nullptr);
            return true;
        }
        if (call.name != "probe_restart") return false;
        // Answered before the restart is requested, so that the page's promise is not left open by
        // a process that is about to go away.
        call.responder.resolve(nullptr);
        return app::request_restart();  // the way a restarting command asks for it
    };
    // The hooks are a local object that lives until the manager's run ends; the result becomes the
    // process's exit code through main.
    return app::run_with_test_hooks(hooks);
}

// Other output is mixed in with the reports, so a line that lacks the prefix, does not parse or
// has no "what" is skipped without an error. The order of the lines is kept, and probe_value
// relies on it.
std::vector<ProbeReport> probe_reports(const std::string& output) {
    std::vector<ProbeReport> reports;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The prefix may stand anywhere in the line, since console output can carry text of its
        // own in front of the message.
        const std::size_t at = line.find("tovrin-probe ");
        if (at == std::string::npos) continue;
        // 13 is the length of "tovrin-probe " with its space: in "INFO tovrin-probe {…}" the
        // prefix is at 5 and the JSON starts at 18. The false argument turns off exceptions, so
        // broken or cut-off JSON gives a discarded value, which the is_object test below rejects.
        const auto report = nlohmann::json::parse(line.substr(at + 13), nullptr, false);
        if (!report.is_object() || !report.contains("what")) continue;
        reports.push_back({report["what"].get<std::string>(), report["value"]});
    }
    return reports;
}

// Returns a copy, so a caller may pass a temporary list, as the tests do. No value means that
// there was no such report; a report whose value is null comes back as JSON null.
std::optional<nlohmann::json> probe_value(const std::vector<ProbeReport>& reports,
                                          std::string_view what, int index) {
    for (const ProbeReport& report : reports) {
        // The index is lowered only when the name matches, because && stops before it otherwise.
        // For the reports launch=1, version, launch=2 and index 1, the first launch lowers it to
        // 0, version leaves it alone, and the second launch is returned.
        if (report.what == what && index-- == 0) return report.value;
    }
    return std::nullopt;
}

}  // namespace tovrin::window_testing

// The smoke tests start this same executable again with the variable set, so the choice is made
// before GoogleTest is touched. A process restarted by the probe comes through here too, and finds
// the variable still in its environment.
int main(int argc, char** argv) {
    if (std::getenv(tovrin::window_testing::probe_variable)) {
        return tovrin::window_testing::run_window_probe();
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The result has to be returned: it is nonzero when a test fails, and that is how the caller
    // of the binary learns of it.
    return RUN_ALL_TESTS();
}
