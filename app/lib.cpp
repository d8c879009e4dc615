#include "app/lib.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <pthread.h>

#include "app/bridge/command_context.h"
#include "app/bridge/command_handler.h"
#include "app/config/app_context.h"
#include "app/config/theme_background.h"
#include "app/bridge/events.h"
#include "app/logging/crash_hook.h"
#include "app/logging/log.h"
#include "app/commands/registry.h"
#include "app/commands/worlds/data_backup_commands.h"
#include "app/shell/exit_request.h"
#include "app/shell/frame_handover.h"
#include "app/crash_leftovers.h"
#include "app/restart.h"
#include "app/shell/shell_event_sink.h"
#include "app/logging/startup_logging.h"
#include "app/config/cloud_configuration.h"
#include "app/state/app_state.h"
#include "app/state/environment_cache.h"
#include "app/state/environment_summary.h"
#include "app/state/mods_cache_icons.h"
#include "core/platform/platform_folders.h"
#include "core/settings/settings_file.h"

namespace tovrin::app {

namespace {

constexpr std::size_t configuration_stack_bytes = 8 * 1024 * 1024;
constexpr std::string_view startup_log_target = "tovrin_app::lib";

// Without a display there is no window to show: one plain line, logged too, and exit status 1.
int refuse_without_display(const std::string& reason) {
    log::error(startup_log_target, "Tovrin needs a graphical display: {}", reason);
    std::fprintf(stderr, "Tovrin needs a graphical display: %s\n", reason.c_str());
    return 1;
}
constexpr std::string_view window_state_file_name = ".window-state.json";

// The application configuration, built on a thread with an 8 MiB stack while this one waits.
AppContext build_context_on_own_thread() {
    struct Job {
        std::optional<AppContext> context;
    } job;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, configuration_stack_bytes);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
            try {
                static_cast<Job*>(data)->context.emplace(build_app_context(embedded_frontend()));
            } catch (const std::exception& e) {
                log::crash(std::string("the application configuration crashed while being "
                                       "created: ") +
                           e.what());
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    if (started != 0) log::crash("unable to create thread with 8MiB stack");
    pthread_join(thread, nullptr);
    return std::move(*job.context);
}

// The commands' opener: the desktop shell's, which runs on the calling thread.
class ShellOpener final : public Opener {
public:
    explicit ShellOpener(shell::ShellServices& shell) : shell_(shell) {}

    StatusOf<std::string> open_path(const std::filesystem::path& path) override {
        return shell_.open_path(path);
    }
    StatusOf<std::string> open_url(std::string_view url) override { return shell_.open_url(url); }
    StatusOf<std::string> reveal_path(const std::filesystem::path& path) override {
        return shell_.reveal_path(path);
    }

private:
    shell::ShellServices& shell_;
};

// Hands a call of the page to the logging hook and the dispatcher, answering through the shell.
shell::CommandHandler command_handler(std::shared_ptr<const CommandContext> context) {
    return [context = std::move(context)](shell::PageCall& page_call) {
        auto responder = std::make_shared<shell::CallResponder>(std::move(page_call.responder));
        CommandCall call{
            std::move(page_call.name), std::move(page_call.args), context,
            Responder([responder](Reply reply) { responder->answer(reply_envelope(reply)); })};
        if (!handle_command_call(app_dispatcher(), std::move(call))) {
            reject_unknown_command(call);
        }
        return true;
    };
}

// The saved theme's page background; the default theme's when the settings do not load.
std::string saved_theme_background(const std::filesystem::path& manager_dir) {
    const auto settings = load_settings(manager_dir);
    if (!settings.ok()) return theme_background("", {});
    return theme_background(settings->theme, settings->custom_palette);
}

int start(const StartupTestHooks* hooks) {
    shell::choose_bitmap_frames();  // before any thread starts
    const StartedLogging logging = start_process_logging(snapshot_platform_folders());

    // The command interface and the five events.
    TypeCollection types;
    export_command_types(types);
    auto events = std::make_shared<EventTable>(register_app_events(types));

    auto context = std::make_shared<CommandContext>();
    // Never destroyed: command tasks may still emit events through it while the process exits.
    static auto* const the_shell = new shell::Shell();
    shell::Shell& shell = *the_shell;
    shell.add_single_instance([context](shell::ShellServices&) {
        if (context->state) focus_main_window(*context->state, {}, {});
    });
    shell.add_window_state(std::string(window_state_file_name));
    shell.add_opener();
    shell.add_dialogs();
    shell.set_background(saved_theme_background(logging.manager_dir));

    const PackageDescription package;
    context->app =
        std::make_shared<AppHandle>(PackageInfo{std::string(package.name), package.version.text()},
                                    std::make_shared<shell::ShellEventSink>(shell.services()),
                                    std::make_shared<ShellOpener>(shell.services()));
    context->state = make_app_state(snapshot_platform_folders(), cloud_configuration().current,
                                    cloud_configuration().previous);
    context->state->focus_main_window_hook.replace(
        [&services = shell.services()] { services.focus_main_window(); });

    shell.set_icon_lookup(hooks && hooks->icons ? hooks->icons : mods_cache_icons(context->state));
    shell::CommandHandler handler = command_handler(context);
    if (hooks && hooks->commands) {
        handler = [handler, hooks, &services = shell.services()](shell::PageCall& call) {
            return hooks->commands(call, services) || handler(call);
        };
    }
    shell.set_command_handler(std::move(handler));
    shell.set_setup([context, events] {
        context->app->mount_event_table(std::move(*events));
        // The first call fills the cache (and logs the summary); the summary is logged again.
        log_environment_summary(current_environment(*context->state));
        start_crash_leftover_cleanup(context->state);
    });
    if (hooks) shell.set_test_hooks(hooks->shell);

    auto built = shell.build(build_context_on_own_thread());
    if (!built && built.error().no_display) return refuse_without_display(built.error().reason);
    if (!built) log::crash("error while running Tovrin: " + built.error().reason);
    if (*built == shell::Shell::Role::Secondary) return 0;
    // Only the one running manager, and before its event loop lets any command reach the data
    // folder: a restore killed midway is rolled back. It detects the folders (the page is already
    // loading meanwhile), so the detection below mostly finds them cached.
    finish_interrupted_restore(*context->state);
    // Detection reads the settings and looks for the game on a thread of its own while the page
    // loads, so the first page's environment is ready when it asks. The first call fills the
    // cache (and logs the summary); the summary is logged again.
    std::jthread detection(
        [state = context->state] { log_environment_summary(current_environment(*state)); });
    install_restarter([&services = shell.services()] { services.restart(); });
    install_exit_requester([&services = shell.services()](int code) { services.quit(code); });
    return shell.run();
}

}  // namespace

int run() { return start(nullptr); }

int run_with_test_hooks(const StartupTestHooks& hooks) { return start(&hooks); }

}  // namespace tovrin::app
