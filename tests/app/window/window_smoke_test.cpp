// Smoke tests of the real window: the manager under a virtual X server, observed through its log
// file, its window-state file, the X server's window list and a screenshot where the tools for
// them are installed, and (for the page bridge) through the window probe of this binary.
#include <fstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/config/embedded_files.h"
#include "tests/app/window/window_harness.h"
#include "tests/app/window/window_probe.h"

namespace tovrin::window_testing {
namespace {

// The top-level windows of the manager (1280×800 or as restored) in an `xwininfo -tree` listing;
// GTK's 10×10 client-leader window is left out.
std::size_t manager_windows(const std::string& listing) {
    std::size_t count = 0;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("(\"tovrin\" \"Tovrin\")") != std::string::npos &&
            line.find(" 10x10+") == std::string::npos) {
            ++count;
        }
    }
    return count;
}

nlohmann::json main_window_state(const WindowScenario& scenario) {
    const auto state =
        nlohmann::json::parse(testing::read_file(scenario.window_state_file()), nullptr, false);
    return state.is_object() && state.contains("main") ? state["main"] : nlohmann::json();
}

// Leaves the main window's state as a start that ended at this size and position would.
void write_saved_window(const WindowScenario& scenario, int width, int height, int x, int y) {
    fs::create_directories(scenario.window_state_file().parent_path());
    std::ofstream(scenario.window_state_file())
        << nlohmann::json{{"main",
                           {{"width", width}, {"height", height}, {"x", x}, {"y", y},
                            {"maximized", false}, {"visible", true}, {"decorated", true},
                            {"fullscreen", false}}}};
}

// Whether the scenario listed the X windows (xwininfo, of x11-utils); in CI it must have.
bool listed_windows(const WindowScenario& scenario) {
    const bool listed = fs::exists(scenario.out() / "windows-after");
    if (!listed && in_ci()) ADD_FAILURE() << "xwininfo (x11-utils) is needed in CI";
    return listed;
}

#define SKIP_WITHOUT_DISPLAY(with_bus)                                                  \
    do {                                                                                \
        if (auto missing = missing_display_tools(with_bus)) {                           \
            SKIP_OR_FAIL_IN_CI("No virtual display for the window test: " << *missing); \
        }                                                                               \
    } while (false)

// The first start shows the page and removes what a killed run left behind; a second start brings
// that window forward and ends without a window of its own; closing leaves the window state behind.
TEST(WindowSmokeTest, PageOpensAndASecondStartFocusesTheFirst) {
    SKIP_WITHOUT_DISPLAY(true);
    const auto manager = manager_executable();
    ASSERT_TRUE(manager) << "the manager's executable was not built beside " << TOVRIN_DEVTOOL;
    WindowScenario scenario;
    const fs::path mods = scenario.config_dir() / "VintagestoryData" / "Mods";
    const fs::path leftover = mods / ".carryon.zip.999999999-0-0badf00d.tmp";
    const fs::path players = mods / "carryon.zip.tmp";
    fs::create_directories(mods);
    std::ofstream(leftover) << "part";
    std::ofstream(players) << "the player's";
    const std::string body = "M=" + WindowScenario::quoted(manager->string()) + R"sh(
"$M" > "$OUT/first.out" 2>&1 & first=$!
wait_for "$(log_files)" "Page loaded: tovrin://localhost/index.html"
wait_for "$(log_files)" "Removed the leftover"
sleep 1
command -v import >/dev/null && import -window root "$OUT/shot.png"
command -v xwininfo >/dev/null && xwininfo -root -tree > "$OUT/windows-before"
"$M" > "$OUT/second.out" 2>&1; echo $? > "$OUT/second.rc"
wait_for "$(log_files)" "Another start of the manager: showing the running window"
command -v xwininfo >/dev/null && xwininfo -root -tree > "$OUT/windows-after"
kill -TERM $first; wait $first; echo $? > "$OUT/first.rc"
)sh";
    if (!scenario.run(body, true)) SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    EXPECT_EQ(scenario.file("waits"), "") << scenario.file("first.out");
    const std::string log = scenario.log_text();
    EXPECT_EQ(count_of(log, "===== Tovrin 3.0.2 starting (pid "), 2u) << log;
    EXPECT_EQ(count_of(log, "Log folder: "), 2u) << log;
    EXPECT_EQ(count_of(log, "Page loaded: tovrin://localhost/index.html"), 1u) << log;
    EXPECT_EQ(count_of(log, "The manager is already running; showing its window"), 1u) << log;
    EXPECT_EQ(scenario.file("second.rc"), "0\n");
    EXPECT_EQ(scenario.file("first.rc"), "0\n") << scenario.file("first.out");
    // The setup step ran in the first start only.
    const std::size_t second_start = log.rfind("===== Tovrin 3.0.2 starting");
    EXPECT_NE(log.find("Environment: profile"), std::string::npos) << log;
    EXPECT_EQ(log.find("Environment: profile", second_start), std::string::npos) << log;
    EXPECT_EQ(count_of(log, "Removed the leftover " + leftover.string()), 1u) << log;
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(players));

    if (listed_windows(scenario)) {
        EXPECT_EQ(manager_windows(scenario.file("windows-before")), 1u);
        EXPECT_EQ(manager_windows(scenario.file("windows-after")), 1u)
            << scenario.file("windows-after");
        EXPECT_NE(scenario.file("windows-before").find("1280x800+"), std::string::npos);
    }
    const bool pictured = fs::exists(scenario.out() / "shot.png") && find_program("convert");
    if (!pictured && in_ci()) ADD_FAILURE() << "import and convert (imagemagick) are needed in CI";
    if (pictured) {
        // A page that rendered is more than one flat colour.
        const std::string command = "convert " +
                                    WindowScenario::quoted((scenario.out() / "shot.png").string()) +
                                    " -crop 1280x800+0+0 -format %k info: > " +
                                    WindowScenario::quoted((scenario.out() / "colours").string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_GT(std::stoi(scenario.file("colours")), 1);
    }
    const nlohmann::json state = main_window_state(scenario);
    EXPECT_EQ(state.value("width", 0), 1280) << state;
    EXPECT_EQ(state.value("height", 0), 800) << state;
    EXPECT_EQ(state.value("maximized", true), false);
}

// Without a session bus the lock file and its socket keep a single instance; the saved window
// state is restored, never below the minimum size nor beyond the screen (1280×1024 here): a
// height saved on a taller screen is cut to this one's and the window moved up onto it.
TEST(WindowSmokeTest, SecondStartWithoutASessionBusAndRestoredState) {
    SKIP_WITHOUT_DISPLAY(false);
    const auto manager = manager_executable();
    ASSERT_TRUE(manager);
    WindowScenario scenario;
    write_saved_window(scenario, 500, 1600, 60, 40);
    const std::string body = "M=" + WindowScenario::quoted(manager->string()) + R"sh(
"$M" > "$OUT/first.out" 2>&1 & first=$!
wait_for "$(log_files)" "Page loaded: tovrin://localhost/index.html"
command -v xwininfo >/dev/null && xwininfo -root -tree > "$OUT/windows-before"
"$M" > "$OUT/second.out" 2>&1; echo $? > "$OUT/second.rc"
wait_for "$(log_files)" "Another start of the manager: showing the running window"
command -v xwininfo >/dev/null && xwininfo -root -tree > "$OUT/windows-after"
kill -TERM $first; wait $first; echo $? > "$OUT/first.rc"
)sh";
    if (!scenario.run(body, false))
        SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    EXPECT_EQ(scenario.file("waits"), "") << scenario.file("first.out");
    const std::string log = scenario.log_text();
    EXPECT_EQ(count_of(log, "Page loaded: tovrin://localhost/index.html"), 1u) << log;
    EXPECT_EQ(count_of(log, "The manager is already running; showing its window"), 1u) << log;
    EXPECT_EQ(scenario.file("second.rc"), "0\n");
    EXPECT_EQ(scenario.file("first.rc"), "0\n");
    if (listed_windows(scenario)) {
        EXPECT_EQ(manager_windows(scenario.file("windows-after")), 1u);
        EXPECT_NE(scenario.file("windows-before").find("720x1024+60+0"), std::string::npos)
            << scenario.file("windows-before");
    }
    const nlohmann::json state = main_window_state(scenario);
    EXPECT_EQ(state.value("width", 0), 720) << state;
    EXPECT_EQ(state.value("height", 0), 1024) << state;
    EXPECT_EQ(state.value("x", -1), 60) << state;
    EXPECT_EQ(state.value("y", -1), 0) << state;
}

// The page bridge as the front end uses it, then a restart that execs the manager again: the
// page's local storage is still there.
TEST(WindowSmokeTest, PageBridgeEventsIconsAndStorageAcrossARestart) {
    SKIP_WITHOUT_DISPLAY(true);
    WindowScenario scenario;
    const std::string body = "P=" + WindowScenario::quoted(this_executable().string()) + R"sh(
TOVRIN_WINDOW_PROBE=1 "$P" > "$OUT/probe.out" 2>&1 & probe=$!
wait_for "$OUT/probe.out" '"what":"done"'
kill -TERM $probe; wait $probe; echo $? > "$OUT/probe.rc"
)sh";
    if (!scenario.run(body, true)) SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    const std::string output = scenario.file("probe.out");
    EXPECT_EQ(scenario.file("waits"), "") << output;
    EXPECT_EQ(scenario.file("probe.rc"), "0\n");
    const std::vector<ProbeReport> reports = probe_reports(output);
    const auto value = [&](std::string_view what, int index = 0) {
        return probe_value(reports, what, index).value_or(nlohmann::json("(no report)"));
    };
    EXPECT_EQ(value("shell"), true);
    EXPECT_EQ(value("shell-kept"), true);
    // The front end mounts into its root element; the placeholder page of a build without the
    // front end has none.
    const auto index = app::unpack(*app::embedded_frontend().find("/index.html"));
    const bool has_root = index.ok() && index->find("id=\"root\"") != std::string::npos;
    EXPECT_EQ(value("rendered"), has_root ? nlohmann::json(true) : nlohmann::json("no root"));
    // The page comes in chunks (the entry and those loaded when a page or dialog is first shown),
    // and the shell serves each of them as a module script.
    const nlohmann::json scripts = embedded_page_scripts();
    if (has_root) {
        EXPECT_GT(scripts.size(), 1u) << scripts;
    }
    nlohmann::json every_script_loaded = nlohmann::json::object();
    for (const auto& path : scripts) every_script_loaded[path.get<std::string>()] = true;
    EXPECT_EQ(value("chunks"), every_script_loaded);
    EXPECT_EQ(value("version"), (nlohmann::json{{"ok", true}, {"value", "3.0.2"}}));
    // An unknown command is rejected with the plain text, never with an Error.
    EXPECT_EQ(value("unknown"),
              (nlohmann::json{{"ok", false}, {"error", "Command no_such_command not found"}}));
    EXPECT_EQ(value("opener"),
              (nlohmann::json{{"ok", false}, {"error", "plugin:opener|open_url not allowed"}}));
    EXPECT_EQ(value("set_title"),
              (nlohmann::json{{"ok", false}, {"error", "plugin:window|set_title not allowed"}}));
    EXPECT_EQ(value("window-state"),
              (nlohmann::json{{"ok", true}, {"value", ".window-state.json"}}));
    // The channel itself is visible to the page, but a call without this run's token is refused.
    EXPECT_EQ(value("forged"),
              (nlohmann::json{
                  {"ok", true},
                  {"value",
                   {{"ok", false}, {"error", "The call did not come from the manager's page."}}}}));
    EXPECT_EQ(
        value("app_info"),
        (nlohmann::json{{"ok", true}, {"value", {{"name", "Tovrin"}, {"version", "3.0.2"}}}}));
    // The shell's own operations: what the page may read answers; what the GTK shell has no
    // counterpart for is refused as such; what the access table leaves out is not allowed.
    const nlohmann::json operations = value("operations");
    const nlohmann::json inner = value("inner");
    const auto answer = [&](const char* name) {
        EXPECT_EQ(operations[name].value("ok", false), true) << name << ": " << operations[name];
        return operations[name].value("value", nlohmann::json());
    };
    const int ratio = inner.value("ratio", 1);
    EXPECT_EQ(answer("window|inner_size"),
              (nlohmann::json{{"width", inner.value("width", 0) * ratio},
                              {"height", inner.value("height", 0) * ratio}}));
    EXPECT_GE(answer("window|outer_size").value("width", 0), 720);
    EXPECT_EQ(answer("window|scale_factor"), ratio);
    EXPECT_TRUE(answer("window|theme") == "dark" || answer("window|theme") == "light");
    EXPECT_EQ(answer("window|title"), "Tovrin");
    EXPECT_EQ(answer("window|is_maximized"), false);
    EXPECT_TRUE(answer("window|current_monitor").contains("size"));
    EXPECT_EQ(answer("window|get_all_windows"), nlohmann::json::array({"main"}));
    EXPECT_EQ(answer("webview|webview_size"), answer("window|inner_size"));
    EXPECT_EQ(answer("app|name"), "Tovrin");
    EXPECT_EQ(answer("app|supports_multiple_windows"), false);
    EXPECT_EQ(answer("resources|close"), nullptr);
    EXPECT_EQ(answer("path|join"), "/a/c/d");
    EXPECT_EQ(answer("path|basename"), "y.json");
    EXPECT_EQ(answer("path|resolve_directory"),
              (scenario.config_dir() / "com.kelpwood.tovrin").string());
    for (const char* name : {"tray|new", "menu|new", "image|new"}) {
        EXPECT_EQ(operations[name], (nlohmann::json{{"ok", false},
                                                    {"error", std::string("plugin:") + name +
                                                                  " not available in this shell"}}))
            << name;
    }
    EXPECT_EQ(operations["window|set_size"],
              (nlohmann::json{{"ok", false}, {"error", "plugin:window|set_size not allowed"}}));
    // Only the subscribed event, only while subscribed.
    EXPECT_EQ(value("events"),
              (nlohmann::json::array({{{"event", "probe-event"}, {"payload", {{"n", 1}}}}})));
    EXPECT_EQ(value("icon"), (nlohmann::json{{"loaded", true}, {"width", 32}}));
    EXPECT_EQ(value("missing-icon"), (nlohmann::json{{"loaded", false}}));
    // The content security policy: no network requests of the page, no eval.
    EXPECT_EQ(value("fetch").value("ok", true), false) << value("fetch");
    EXPECT_EQ(value("eval"), "blocked");
    EXPECT_EQ(value("navigation"), true);
    // Links meant for a new window go to `open_url`, web links only.
    EXPECT_EQ(value("open_url", 0), (nlohmann::json{{"url", "https://example.org/new-window"}}));
    EXPECT_EQ(value("open_url", 1), (nlohmann::json{{"url", "https://example.org/ctrl-click"}}));
    EXPECT_EQ(count_of(output, "\"what\":\"open_url\""), 4u);  // two per launch, no ftp link
    EXPECT_EQ(value("launch", 0), 1);
    EXPECT_EQ(value("launch", 1), 2) << output;
    EXPECT_EQ(value("done"), 2);
    EXPECT_NE(scenario.log_text().find("Restarting the manager"), std::string::npos);
}

// The player closes the window right after changing the modlist builder, before the draft's own
// delayed write: the page is asked to close first, writes the draft, and the next start finds it.
TEST(WindowSmokeTest, ABuilderChangeJustBeforeClosingSurvivesARestart) {
    SKIP_WITHOUT_DISPLAY(true);
    WindowScenario scenario;
    const std::string body = "P=" + WindowScenario::quoted(this_executable().string()) + R"sh(
mkdir -p "$XDG_CONFIG_HOME/VintagestoryData/Mods"
TOVRIN_WINDOW_PROBE=builder "$P" > "$OUT/first.out" 2>&1; echo $? > "$OUT/first.rc"
TOVRIN_WINDOW_PROBE=builder "$P" > "$OUT/second.out" 2>&1 & second=$!
wait_for "$OUT/second.out" '"what":"done"'
kill -TERM $second; wait $second; echo $? > "$OUT/second.rc"
)sh";
    if (!scenario.run(body, true)) SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    const std::string first = scenario.file("first.out");
    const std::string second = scenario.file("second.out");
    EXPECT_EQ(scenario.file("waits"), "") << first << second;
    EXPECT_EQ(scenario.file("first.rc"), "0\n") << first;
    EXPECT_EQ(scenario.file("second.rc"), "0\n") << second;
    const std::vector<ProbeReport> before = probe_reports(first);
    EXPECT_EQ(probe_value(before, "builder-shown").value_or(false), true) << first;
    // Nothing of the change was stored when the window was asked to close.
    const nlohmann::json typed = probe_value(before, "typed").value_or("(no report)");
    EXPECT_TRUE(typed.is_null() || typed.get<std::string>().find("Closed at once") == std::string::npos)
        << typed;
    const nlohmann::json draft = probe_value(probe_reports(second), "draft").value_or(nullptr);
    ASSERT_TRUE(draft.is_object()) << second;
    EXPECT_EQ(draft.value("name", ""), "Closed at once") << draft;
    EXPECT_NE(scenario.log_text().find("The page agreed to close"), std::string::npos);
}

// The Mod DB fake's catalogue for the description test: one mod whose description holds what the
// sanitiser must remove or keep.
void write_description_mod_db(const fs::path& root) {
    fs::create_directories(root / "api" / "mod");
    const std::string description =
        R"html(<p id="intro" class="lead">Wagons for <b>everyone</b>.</p>)html"
        R"html(<script>window.__descriptionRan = true</script>)html"
        R"html(<iframe src="https://example.invalid/frame"></iframe>)html"
        R"html(<form action="https://example.invalid/post"><input name="q"><button>Go</button></form>)html"
        R"html(<div data-case="grid" style="background:url(x);display:grid;width:50%">grid</div>)html"
        R"html(<div data-case="flex" style="display:flex;margin-top:4px">flex</div>)html"
        R"html(<span data-case="pair" style="color:red;background-color:black">pair</span>)html"
        R"html(<span data-case="alone" style="color:red">alone</span>)html"
        R"html(<a data-case="web" href="https://example.org/wiki" target="_blank">web link</a>)html"
        R"html(<a data-case="script" href="javascript:alert(1)">script link</a>)html"
        R"html(<a data-case="file" href="file:///etc/passwd">file link</a>)html";
    const nlohmann::json entry = {
        {"modid", 1},          {"assetid", 5001},       {"downloads", 900},
        {"follows", 1},        {"trendingpoints", 1},   {"comments", 0},
        {"name", "Wagon works"}, {"summary", "Wagons"}, {"modidstrs", {"wagonworks"}},
        {"author", "Author"},  {"urlalias", "wagonworks"}, {"side", "both"},
        {"type", "mod"},       {"logo", nullptr},       {"tags", {"QoL"}},
        {"lastreleased", "2025-06-01 10:00:00"}};
    std::ofstream(root / "api" / "mods.json")
        << nlohmann::json{{"statuscode", "200"}, {"mods", {entry}}}.dump();
    std::ofstream(root / "api" / "gameversions.json")
        << nlohmann::json{{"statuscode", "200"},
                          {"gameversions", {{{"tagid", -1}, {"name", "1.21.0"}}}}}
               .dump();
    const nlohmann::json record = {{"modid", 1},          {"assetid", 5001},
                                   {"name", "Wagon works"}, {"text", description},
                                   {"author", "Author"},  {"urlalias", "wagonworks"},
                                   {"side", "both"},      {"tags", {"QoL"}},
                                   {"releases", nlohmann::json::array()},
                                   {"screenshots", nlohmann::json::array()}};
    std::ofstream(root / "api" / "mod" / "wagonworks.json")
        << nlohmann::json{{"statuscode", "200"}, {"mod", record}}.dump();
}

// The mod window's description in the real web view: the sanitiser's style hook sees the
// properties WebKit lists for an element, so its cases are checked here as in chromium.
TEST(WindowSmokeTest, TheModDescriptionIsSanitisedInTheWebView) {
    SKIP_WITHOUT_DISPLAY(true);
    WindowScenario scenario;
    write_description_mod_db(scenario.home() / "moddb");
    const std::string body = "P=" + WindowScenario::quoted(this_executable().string()) +
                             "\nD=" + WindowScenario::quoted(TOVRIN_DEVTOOL) + R"sh(
mkdir -p "$XDG_CONFIG_HOME/VintagestoryData/Mods"
"$D" fake-moddb --root "$H/moddb" --port 0 > "$OUT/fake.out" 2>&1 & fake=$!
wait_for "$OUT/fake.out" "listening on "
base=$(sed -n 's/^listening on //p' "$OUT/fake.out")
TOVRIN_MODDB_BASE="$base" TOVRIN_WINDOW_PROBE=description "$P" > "$OUT/probe.out" 2>&1 & probe=$!
wait_for "$OUT/probe.out" '"what":"done"'
kill -TERM $probe; wait $probe; kill $fake; wait $fake
)sh";
    if (!scenario.run(body, true)) SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    const std::string output = scenario.file("probe.out");
    EXPECT_EQ(scenario.file("waits"), "") << output << scenario.file("fake.out");
    const std::vector<ProbeReport> reports = probe_reports(output);
    const auto value = [&](std::string_view what) {
        return probe_value(reports, what).value_or(nlohmann::json("(no report)"));
    };
    ASSERT_EQ(value("description"), true) << output;
    EXPECT_EQ(value("forbidden"), 0);
    EXPECT_EQ(value("styles"), (nlohmann::json{{"grid", "width: 50%"},
                                               {"flex", "display: flex; margin-top: 4px"},
                                               {"pair", "color: red; background-color: black"},
                                               {"alone", nullptr}}));
    EXPECT_EQ(value("ran"), false);
    EXPECT_EQ(value("still-here"), true);
    // Only the web link reaches `open_url`: once clicked, once middle-clicked.
    EXPECT_EQ(count_of(output, R"("what":"open_url")"), 2u) << output;
    EXPECT_EQ(value("open_url"), (nlohmann::json{{"url", "https://example.org/wiki"}}));
}

// The native dialogs answer asynchronously with what the player chose, custom button labels and
// all, and the page's alert and confirm are native boxes too. Needs xdotool to play the player.
TEST(WindowSmokeTest, NativeDialogsAnswerThePage) {
    SKIP_WITHOUT_DISPLAY(true);
    if (!find_program("xdotool"))
        SKIP_OR_FAIL_IN_CI("xdotool is not installed to answer the dialogs");
    WindowScenario scenario;
    const std::string body = "P=" + WindowScenario::quoted(this_executable().string()) + R"sh(
echo hello > "$H/pick.txt"
dialog() {  # the window titled $1 that is not the main window
    for w in $(xdotool search --name "^$1\$" 2>/dev/null); do
        case "$(xdotool getwindowgeometry "$w")" in *1280x800*|*10x10*) ;; *) echo "$w"; return;; esac
    done
}
answer() {  # answer TITLE KEYS...: waits for the dialog titled TITLE, then presses or types
    title=$1; shift
    for _ in $(seq 300); do w=$(dialog "$title"); [ -n "$w" ] && break; sleep 0.1; done
    [ -n "$w" ] || { echo "no dialog $title" >> "$OUT/waits"; return; }
    sleep 0.5; xdotool windowfocus --sync "$w"; "$@"
}
TOVRIN_WINDOW_PROBE=dialogs "$P" > "$OUT/probe.out" 2>&1 & probe=$!
answer Tovrin xdotool key Return
wait_for "$OUT/probe.out" '"what":"alert"'
answer Tovrin xdotool key Return
answer "Probe question" xdotool key Escape
answer "Probe question 2" xdotool key Return
answer "Probe message" xdotool key Return
answer "Probe open" sh -c "xdotool key ctrl+l; sleep 0.5; xdotool type --delay 30 '$H/pick.txt'
    sleep 0.5; xdotool key Return"
answer "Probe save" xdotool key Return
wait_for "$OUT/probe.out" '"what":"done"'
kill -TERM $probe; wait $probe
)sh";
    if (!scenario.run(body, true)) SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    const std::string output = scenario.file("probe.out");
    EXPECT_EQ(scenario.file("waits"), "") << output;
    const std::vector<ProbeReport> reports = probe_reports(output);
    const auto value = [&](std::string_view what) {
        return probe_value(reports, what).value_or(nlohmann::json("(no report)"));
    };
    const std::string home = scenario.home().string();
    EXPECT_EQ(value("alert"), true);
    EXPECT_EQ(value("confirm"), true);
    EXPECT_EQ(value("ask"), (nlohmann::json{{"ok", true}, {"value", false}}));
    EXPECT_EQ(value("ask-again"), (nlohmann::json{{"ok", true}, {"value", true}}));
    EXPECT_EQ(value("message"), (nlohmann::json{{"ok", true}, {"value", nullptr}}));
    EXPECT_EQ(value("open"), (nlohmann::json{{"ok", true}, {"value", home + "/pick.txt"}}));
    EXPECT_EQ(value("save"), (nlohmann::json{{"ok", true}, {"value", home + "/chosen.json"}}));
}

// Files dragged from another program reach the page as drag-and-drop events with their real
// paths; leaving the window says so; the drop never navigates away from the page. Needs xdotool
// to move the pointer and Python's GTK binding for the drag source.
TEST(WindowSmokeTest, FileDropGivesThePageRealPaths) {
    SKIP_WITHOUT_DISPLAY(true);
    if (!find_program("xdotool")) SKIP_OR_FAIL_IN_CI("xdotool is not installed to drag files");
    if (std::system("/usr/bin/python3 -c 'import gi' >/dev/null 2>&1") != 0) {
        SKIP_OR_FAIL_IN_CI(
            "Python's GTK binding (python3-gi) is not installed for the drag source");
    }
    WindowScenario scenario;
    const fs::path source = fs::path(TOVRIN_SOURCE_DIR) / "tests/app/window/drag_source.py";
    const std::string body = "P=" + WindowScenario::quoted(this_executable().string()) +
                             "\nS=" + WindowScenario::quoted(source.string()) + R"sh(
drag() {  # drag X Y [back]: from the drag source to X,Y (and back out), then release
    xdotool mousemove 1100 900; sleep 0.3; xdotool mousedown 1; sleep 0.2
    for step in 1 2 3 4 5 6; do
        xdotool mousemove $((1100 - (1100 - $1) * step / 6)) $((900 - (900 - $2) * step / 6))
        sleep 0.1
    done
    [ "${3:-}" = back ] && { xdotool mousemove 1100 900; sleep 0.3; }
    sleep 0.3; xdotool mouseup 1; sleep 0.5
}
TOVRIN_WINDOW_PROBE=drop "$P" > "$OUT/probe.out" 2>&1 & probe=$!
/usr/bin/python3 "$S" "file://$H/mod%20one.zip" "file://$H/other.zip" > "$OUT/source.out" 2>&1 &
source=$!
wait_for "$OUT/probe.out" '"what":"drop-ready"'
sleep 1
drag 600 300 back
drag 400 200
wait_for "$OUT/probe.out" '"what":"done"'
kill $source; kill -TERM $probe; wait $probe
)sh";
    if (!scenario.run(body, true)) SKIP_OR_FAIL_IN_CI("Xvfb did not start: " << scenario.failure());

    const std::string output = scenario.file("probe.out");
    EXPECT_EQ(scenario.file("waits"), "") << output << scenario.file("source.out");
    std::vector<std::string> kinds;
    const std::string home = scenario.home().string();
    const nlohmann::json paths = {home + "/mod one.zip", home + "/other.zip"};
    for (const ProbeReport& report : probe_reports(output)) {
        if (report.what != "drag") continue;
        const std::string kind = report.value.value("kind", "");
        if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
        EXPECT_EQ(report.value["paths"], kind == "leave" ? nlohmann::json::array() : paths);
        if (kind == "drop") {
            EXPECT_EQ(report.value["position"], (nlohmann::json{{"x", 400}, {"y", 200}}));
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"enter", "over", "leave", "enter", "over", "drop"}))
        << output;
    EXPECT_EQ(probe_value(probe_reports(output), "still-here").value_or(""),
              "tovrin://localhost/index.html");
}

}  // namespace
}  // namespace tovrin::window_testing
