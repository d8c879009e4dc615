// Every command of the page's bindings called with each of its text arguments 1 MiB long: no line
// the manager logs (its own or the core's, detailed logging on) is longer than a readable one,
// the page's own messages apart, which keep their first 4000 characters.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/bridge/bridge_test_support.h"
#include "app/commands/mods/mods_fixture.h"
#include "app/commands/shell/page_log.h"
#include "app/logging/log_setup.h"
#include "app/state/moddb_client.h"
#include "core/log/core_log.h"
#include "core/mods/changes/private_trash.h"
#include "core/text/echo.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin::app::testing {
namespace {

// Counted in characters, not bytes, and compared with whole lines, including what the logger puts
// before the message.
constexpr std::size_t kLongestLine = 2000;
// 1 << 20 is 1,048,576. An "x" takes one byte, so the length is the same in bytes and in
// characters.
const std::string kBig(1 << 20, 'x');

// Each command with arguments in which every text "@" stands for 1 MiB of text and "/@" for a
// full path of that length; other texts (the values of enumerations) stay as they are. A case
// that is `offline` runs with offline mode on, where it would otherwise ask the internet.
struct Case {
    // The name given to the dispatcher; it also has to occur in the page's bindings, or the table
    // test fails.
    const char* command;
    // Kept as JSON text and parsed when the case runs, after which with_long_texts puts the long
    // texts in.
    const char* args;
    bool offline = false;
};

// The list is built on the first call and then stays the same, so an index into it can serve as
// the test parameter and a reference to an entry stays valid. A command may have several cases, as
// change_profile has one for each of its actions. A new command of the bindings needs an entry
// here.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"app_info", "{}"},
        {"get_environment", "{}"},
        {"refresh_environment", "{}"},
        {"set_game_directory", R"({"path":"/@"})"},
        {"set_data_directory", R"({"path":"/@"})"},
        {"set_close_after_launch", R"({"enabled":true})"},
        {"open_known_folder", R"({"folder":"modConfig"})"},
        {"list_mods", "{}"},
        {"set_mods_active", R"({"keys":["@"],"active":false})"},
        {"delete_mods", R"({"keys":["@"]})"},
        {"reveal_mod", R"({"key":"@"})"},
        {"open_mod_website", R"({"key":"@"})"},
        {"launch_game", "{}"},
        {"cancel_launch", "{}"},
        {"set_custom_shortcut", R"({"path":"/@"})"},
        {"move_manager_folder", R"({"parent":"/@"})"},
        {"restart_app", "{}"},
        {"moddb_status", R"({"mode":"refresh"})"},
        {"moddb_details", R"({"modId":"@","force":true})"},
        {"update_preferences",
         R"({"patch":{"offlineMode":null,"targetGameVersion":"@","requireExactVersionMatch":null,
             "modCacheLimitMb":0,"skip":{"modId":"@","version":"@"},
             "updateExcluded":{"modIds":["@"],"on":true},"favourite":{"modIds":["@"],"on":true},
             "modUsageTracking":null}})"},
        {"mod_cache_stats", "{}"},
        {"clear_mod_cache", "{}"},
        {"update_mods", R"({"requests":[{"key":"@","version":"@"}]})"},
        {"cancel_updates", "{}"},
        {"install_mod", R"({"modId":"@","version":"@"})"},
        {"fix_dependencies", R"({"key":"@"})"},
        {"browse_facets", "{}"},
        {"browse_mods",
         R"({"query":{"text":"@","tags":["@"],"side":"@","seedModIds":["@"],"sort":"suggested"},
             "gameVersion":"@","refresh":false})"},
        {"browse_thumbnails", R"({"modIds":["@"]})"},
        {"browse_card_reports", R"({"modIds":["@"]})"},
        {"manager_update", "{}", true},
        {"install_manager_update", "{}", true},
        {"open_url", R"({"url":"@"})"},
        {"list_modlists", "{}"},
        {"delete_modlists", R"({"ids":["@"]})"},
        {"modlist_save_defaults", "{}"},
        {"save_modlist",
         R"({"request":{"name":"@","description":"@","gameVersion":"@","uploader":"@",
             "configs":[{"relativePath":"@","modId":"@"}],"overwrite":false,"icon":"@",
             "iconColor":"@"}})"},
        {"set_modlist_icon", R"({"id":"@","icon":"@","color":"@"})"},
        {"update_modlist_mods", R"({"id":"@"})"},
        {"builder_versions", R"({"modIds":["@"]})"},
        {"save_built_modlist",
         R"({"request":{"id":null,"name":"@","mods":[{"modId":"@","version":"@"}]}})"},
        {"save_modlist_group",
         R"({"request":{"name":"@","description":"@","version":"@","members":["@"]}})"},
        {"resolve_group_conflict", R"({"id":"@","modId":"@","reference":"@"})"},
        {"import_modlist", R"({"path":"/@","overwrite":false})"},
        {"export_modlist", R"({"id":"@","path":"/@","format":"pdf"})"},
        {"preview_modlist", R"({"source":{"id":"Modlists/Long.json","file":null,"online":null},
             "mode":"replace"})"},
        {"preview_modlist", R"({"source":{"id":"@","file":"/@","online":"@"},"mode":"add"})"},
        {"apply_modlist", R"({"source":{"id":"Modlists/Long.json","file":null,"online":null},
             "mode":"replace","importConfigs":true})"},
        {"apply_modlist", R"({"source":{"id":null,"file":"/@","online":null},"mode":"add",
             "importConfigs":true})"},
        {"modlist_mod_cards", R"({"modIds":["@"],"refresh":true})"},
        {"cloud_status", "{}"},
        {"online_modlists", "{}"},
        {"hide_online", R"({"request":{"registryId":"@","author":"@","clear":false}})"},
        {"save_online_copy", R"({"registryId":"@","follow":true})"},
        {"sync_subscription", R"({"id":"@"})"},
        {"unsubscribe", R"({"id":"@"})"},
        {"my_cloud_slots", "{}"},
        {"acknowledge_subscriber_notices", R"({"registryIds":["@"]})"},
        {"publish_saved_modlist", R"({"id":"@"})"},
        {"unpublish_modlist", R"({"id":"@"})"},
        {"edit_published_modlist",
         R"({"request":{"registryId":"@","edit":{"description":"@","gameVersion":"@","icon":"@",
             "iconColor":"@"}}})"},
        {"mod_reports", R"({"modId":"@","version":"@"})"},
        {"submit_mod_report",
         R"({"request":{"modId":"@","version":"@","option":"notFunctional","comment":"@"}})"},
        {"check_play_sessions", "{}"},
        {"move_cloud_identity", "{}"},
        {"list_data_backups", "{}"},
        {"create_data_backup", "{}"},
        {"restore_data_backup", R"({"id":"@","safety":false})"},
        {"delete_data_backup", R"({"id":"@"})"},
        {"list_mod_configs", "{}"},
        {"read_mod_config", R"({"relativePath":"@"})"},
        {"save_mod_config", R"({"relativePath":"@.json","text":"@"})"},
        {"change_profile", R"({"change":{"action":"switch","name":"@"}})"},
        {"change_profile", R"({"change":{"action":"rename","from":"@","to":"@"}})"},
        {"change_profile", R"({"change":{"action":"delete","name":"@"}})"},
        {"update_more_preferences",
         R"({"patch":{"theme":"@","verboseLogging":true,"autoDataBackups":true,
             "maxDataBackups":1,"dataBackupLocation":"/@"}})"},
        {"answer_play_sessions", R"({"keys":["@"],"stop":true})"},
        {"list_worlds", "{}"},
        {"link_world_modlist", R"({"id":"@","modlist":"@"})"},
        {"launch_world", R"({"id":"@"})"},
        {"restore_world_backup", R"({"id":"@","file":"@"})"},
        {"delete_world_backup", R"({"id":"@","file":"@"})"},
        {"log_from_ui", R"({"level":"warn","message":"@"})"},
    };
    return all;
}

// Walks the JSON from the outside in and returns a copy with the long texts filled in. Strings are
// the only values that change; numbers, booleans and null come back as they are.
Json with_long_texts(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Without this sign a text is meant literally: "pdf" or "replace" has to reach the command
        // unchanged, or the call would end at the check of that value.
        if (text.find('@') == std::string::npos) return value;
        // What stands around the sign is kept: "/@" becomes a slash and 1,048,576 characters,
        // "@.json" the same number followed by the extension. The long text holds no "$", which
        // regex_replace would read as a reference to a match.
        return std::regex_replace(text, std::regex("@"), kBig);
    }
    // The copy is made first and its members are then replaced in place. Going through an object
    // this way visits its values, so the argument names stay short.
    Json out = value;
    if (value.is_array() || value.is_object())
        for (auto& member : out) member = with_long_texts(member);
    return out;
}

// The command names the page's bindings invoke.
std::set<std::string> commands_in_bindings() {
    // If the file can't be read, the text stays empty and so does the set; the comparison with the
    // table then fails, so a wrong path can't pass as full coverage.
    std::ifstream in(std::string(TOVRIN_SOURCE_DIR) + "/ui/src/bindings.ts");
    std::stringstream text;
    text << in.rdbuf();
    const std::string bindings = text.str();
    std::set<std::string> names;
    // Matches invoke(" followed by small letters and underscores; the name alone is the first
    // group. A command named with other characters, such as digits, would be cut short or missed.
    const std::regex invoke(R"re(invoke\("([a-z_]+)")re");
    for (auto it = std::sregex_iterator(bindings.begin(), bindings.end(), invoke);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// Every line the process-wide log and the core's sink receive while it lives, detailed logging
// on, written to a file.
class FullLogCapture {
public:
    // The members are initialised in the order of their declaration: the folder and path, the
    // descriptor opened on that path, the logger writing to it, and its installation. Swapping in
    // an empty sink is how the sink in use is obtained, so that the destructor can put it back.
    FullLogCapture()
        : fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
          logger_(options(fd_)),
          installed_(logger_),
          previous_sink_(core_log::install_sink({})) {
        // Comes last, after the logger is installed, so that the core's lines have the capturing
        // logger to go to.
        log::install_core_log_sink();
    }
    ~FullLogCapture() {
        // The core's former sink is put back before the descriptor is closed, so that no later
        // line of the core is sent to this capture.
        core_log::install_sink(previous_sink_);
        ::close(fd_);
    }

    // The lines longer than kLongestLine characters, each shown by its start and its length. A
    // message of the page itself is kept to its own length (page_log.h) after its line's start.
    std::vector<std::string> long_lines() const {
        std::vector<std::string> out;
        // The lines are read back from the file through its path, so this can be called while the
        // logger is still installed and the descriptor open.
        std::istringstream in(tovrin::testing::read_file(path_));
        for (std::string line; std::getline(in, line);) {
            const auto page = line.find(std::string(" ") + std::string(page_log_target) + ": ");
            // A line with the page's target gets a limit of its own, counted from where the target
            // was found. Found at position 40 with 4000 characters kept, the line may have 40 + 16
            // + 4000 = 4056 characters; other lines stay at 2000.
            const std::size_t longest =
                page == std::string::npos ? kLongestLine : page + 16 + page_log_chars_kept;
            // Characters are counted because the limits are given in characters; a text with
            // multi-byte characters has more bytes than that.
            const std::size_t length = char_count(line);
            if (length > longest)
                out.push_back(line.substr(0, 160) + "... (" + std::to_string(length) + ")");
        }
        return out;
    }

private:
    // Static, because the constructor calls it while its members are still being initialised; it
    // may depend on nothing but the descriptor passed in.
    static log::LoggerOptions options(int fd) {
        log::LoggerOptions options;
        // Detailed logging lets through the lines that an ordinary run would leave out, and those
        // have to stay short as well.
        options.filter = log::LevelFilter::for_detailed_logging(true);
        options.console_fd = fd;
        options.notice_fd = -1;
        return options;
    }
    // First of the members, so it is destroyed last and the log file's folder outlives the logger
    // that writes there.
    tovrin::testing::TempDir dir_;
    std::filesystem::path path_ = dir_ / "log.txt";
    int fd_;
    log::Logger logger_;
    log::ScopedInstalledLogger installed_;
    // Holds what the core used before the capture, so that one test's sink doesn't stay in place
    // for the next.
    core_log::Sink previous_sink_;
};

// A home as a player's: one installed mod, a saved list whose mod ids and texts are 1 MiB, a
// data backup and a world.
void furnish(const ModsHome& home) {
    // The saved list below names this mod too, so the list has one mod that is installed and one
    // that isn't.
    home.add_zip_mod("carryon.zip", "carryon", "1.0.0");
    home.write_client_settings("{}");
    // The long texts sit inside the file here, so a command given a short, valid id still meets
    // them when it reads the list.
    const std::string list =
        Json({{"name", kBig},
              {"description", kBig},
              {"mods", {{{"modId", kBig}, {"version", kBig}}, {{"modId", "carryon"}, {"version", kBig}}}},
              {"configurations", {{{"fileName", kBig}, {"relativePath", kBig + ".json"},
                                   {"configurationContent", "{}"}}}}})
            .dump();
    // The path under the manager folder is the id "Modlists/Long.json" that the preview and apply
    // cases use. Renaming the file would turn those cases into lookups of a missing list.
    write_text(home.manager_dir() / "Modlists" / "Long.json", list);
    // 200 letters and ".json" make a name of 205 characters. That is long but still fits the 255
    // bytes that common Linux file systems allow for one name, which 1 MiB doesn't.
    write_text(home.data_dir() / "ModConfig" / (std::string(200, 'c') + ".json"), "{}");
    write_text(home.data_dir() / "Saves" / "world.vcdbs", "world");
}

// The sets have to be equal, so the test fails both for a bound command without a case and for a
// case whose command is no longer bound. Commands with several cases count once.
TEST(LongTextLoggingTable, CoversEveryCommandOfTheBindings) {
    std::set<std::string> covered;
    for (const Case& c : cases()) covered.insert(c.command);
    EXPECT_EQ(covered, commands_in_bindings());
}

// One test per case, so that they run side by side.
class LongTextLogging : public ::testing::TestWithParam<std::size_t> {
protected:
    // Runs once for the whole suite, so the cases run by one process share a single fake server.
    // The private trash is set up first, because some of the cases delete things.
    static void SetUpTestSuite() {
        tovrin::testing::use_private_trash();
        served_ = new tovrin::testing::TempDir;
        fake_ = new fakes::FakeModDb(served_->path());
        ASSERT_TRUE(fake_->start());
        // A successful answer with an empty list: commands that look mods up get a valid reply and
        // go on, with no long text coming from the server.
        fake_->write("api/mods.json", Json({{"statuscode", "200"}, {"mods", Json::array()}}).dump());
        fake_->write("api/gameversions.json",
                     Json({{"statuscode", "200"}, {"gameversions", Json::array()}}).dump());
    }
    static void TearDownTestSuite() {
        // The fake goes before the folder it serves files from.
        delete fake_;
        delete served_;
    }
    static tovrin::testing::TempDir* served_;
    static fakes::FakeModDb* fake_;
};
tovrin::testing::TempDir* LongTextLogging::served_ = nullptr;
fakes::FakeModDb* LongTextLogging::fake_ = nullptr;

TEST_P(LongTextLogging, NoLineLongerThan2000Characters) {
    // The parameter is an index into the table; the reference is good for the whole test because
    // the table is static.
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    // The home, its settings and its files are complete before the state is made from it, so the
    // state sees them from the start.
    ModsHome home;
    Settings settings = default_settings();
    settings.offline_mode = c.offline;
    home.save(settings);
    furnish(home);
    auto state = home.state();
    // The client is set to the fake's address before the command runs, so that looking mods up
    // stays on this machine.
    ASSERT_TRUE(moddb_client_for(*state, fake_->base(), "Tovrin/test"));

    // Starts after the preparation and before the call, so the lines examined are those of the
    // command.
    FullLogCapture log;
    (void)call(state, c.command, with_long_texts(Json::parse(c.args)));
    // The reply above is dropped on purpose: many of these arguments are bound to be refused, and
    // what counts is how the refusal is logged. The lines are collected while the capture lives,
    // since its folder is deleted with it.
    const auto long_lines = log.long_lines();
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // line.
    EXPECT_TRUE(long_lines.empty()) << long_lines.front();
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, LongTextLogging,
                         ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // The index makes the names unique, which gtest requires:
                             // preview_modlist and apply_modlist occur twice each. The first case
                             // is called "app_info_0".
                             return std::string(cases()[info.param].command) + "_" +
                                    std::to_string(info.param);
                         });

}  // namespace
}  // namespace tovrin::app::testing
