// The window probe: this test binary, started with TOVRIN_WINDOW_PROBE set, runs the manager's
// own start-up with a probe script in its page (the manager never carries one). The script
// exercises the page bridge the way the front end does and reports each finding as one console
// line "tovrin-probe {"what":…,"value":…}" on standard output. The variable's value picks what:
//   "1"        the bridge, events, icons, every script of the page, the content policy, links; on
//              its first launch it then
//              asks for a restart through the shell (the command "probe_restart", which only the
//              probe host answers), and the restarted process reports again and ends with "done";
//   "dialogs"  alert, confirm and the four dialogs, one after the other, for a player to answer;
//   "drop"     every drag-and-drop event, until a drop.
// The probe host answers `open_url` itself, reporting the address instead of opening a browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovrin::window_testing {

inline constexpr const char* probe_variable = "TOVRIN_WINDOW_PROBE";
// The icon key the probe host serves (with the window icon's PNG); any other key is unknown.
inline constexpr std::string_view probe_icon_key = "00000000000000ab";

// The paths of the embedded page's scripts (the entry and every chunk), as a JSON array.
nlohmann::json embedded_page_scripts();

// Runs the manager with the probe; returns its exit code.
int run_window_probe();

struct ProbeReport {
    std::string what;
    nlohmann::json value;
};

// The reports in the probe's standard output, in order.
std::vector<ProbeReport> probe_reports(const std::string& output);

// The value of the `index`-th report named `what` (0 = first).
std::optional<nlohmann::json> probe_value(const std::vector<ProbeReport>& reports,
                                          std::string_view what, int index = 0);

}  // namespace tovrin::window_testing
