// Routing and answering: exact names only, quick commands in place on the calling thread, tasks
// on the pool without holding up the caller, one answer per call in each result shape, and the
// command-call log line in front of the dispatcher.
#include "app/bridge/dispatcher.h"

#include <algorithm>
#include <future>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_handler.h"
#include "bridge_test_support.h"
#include "core/mods/mod_list.h"

namespace tovrin::app::testing {
namespace {

using std::chrono::seconds;

// Tests fill `commands` first and then make a call, which builds the dispatcher from them. The
// pool is declared before the dispatcher that uses it, so it is also destroyed after it.
class Dispatching : public ::testing::Test {
protected:
    // Waits, on the pool, until the test releases it; reports the thread it ran on.
    Command gated_task(std::string name) {
        // The wait is bounded by hang_guard, so a gate that is never opened gives the answer false
        // instead of a hung test. The body uses the fixture through `this`.
        return command(name, "", Runs::task, log::Level::Info, [this]() -> Result<bool, AppError> {
            // A promise takes one value, so a gated task can run once per test; a second run would
            // throw here.
            task_thread.set_value(std::this_thread::get_id());
            return gate.wait_for(hang_guard) == std::future_status::ready;
        });
    }

    // This waits for the answer, so it suits commands that can finish by themselves. A task held
    // by the gate needs its own PendingCall, or the test could not go on to open the gate.
    Reply run(std::string name, Json args = Json::object()) {
        PendingCall pending(name, std::move(args), context);
        EXPECT_TRUE(dispatcher().dispatch_command(pending.take())) << name;
        return pending.reply();
    }

    // The dispatcher is built on first use and takes the whole vector by move. A command pushed
    // after the first call would therefore not be known to it.
    const Dispatcher& dispatcher() {
        if (!dispatcher_) dispatcher_.emplace(std::move(commands), pool);
        return *dispatcher_;
    }

    std::shared_ptr<const CommandContext> context =
        stateless_context(std::make_shared<RecordingSink>());
    // The gate is taken from this promise in the next initializer, so the promise has to be
    // declared first.
    std::promise<void> opened;
    std::shared_future<void> gate = opened.get_future().share();
    std::promise<std::thread::id> task_thread;
    std::vector<Command> commands;
    WorkerPool pool;
    std::optional<Dispatcher> dispatcher_;
};

// The names differ from list_mods by one capital letter, by a trailing space, by being empty and
// by being a mere prefix. None of them may match.
TEST_F(Dispatching, NamesMatchExactlyAndAnUnknownCallStaysWithTheShell) {
    commands.push_back(command("list_mods", "", Runs::quick, log::Level::Debug, [] { return 1; }));
    for (const char* name : {"List_mods", "list_mods ", "", "list"}) {
        PendingCall pending(name, Json::object(), context);
        // The call is passed as an rvalue but stays in `pending`. On false the dispatcher must
        // leave it intact and unanswered, because the same call is then rejected below and its
        // reply is read.
        EXPECT_FALSE(dispatcher().dispatch_command(std::move(pending.call()))) << name;
        EXPECT_FALSE(pending.answered_already()) << name;
        reject_unknown_command(pending.call());
        const Reply reply = pending.reply();
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.value, Json("Command " + std::string(name) + " not found"));
    }
    EXPECT_EQ(run("list_mods").value, Json(1));
}

TEST_F(Dispatching, QuickCommandsAnswerInPlaceAndTasksDoNotHoldUpTheCaller) {
    std::thread::id quick_thread;
    commands.push_back(command("app_info", "", Runs::quick, log::Level::Debug, [&] {
        quick_thread = std::this_thread::get_id();
        return std::string("Tovrin");
    }));
    commands.push_back(gated_task("update_mods"));

    // The slow call goes first, so that the quick one is dispatched while a task is already held
    // on the pool.
    PendingCall slow("update_mods", Json::object(), context);
    ASSERT_TRUE(dispatcher().dispatch_command(slow.take()));
    // The task is still waiting for the gate, and a quick command is answered meanwhile.
    PendingCall quick("app_info", Json::object(), context);
    ASSERT_TRUE(dispatcher().dispatch_command(quick.take()));
    // Nothing waits between dispatching and this check, so it passes reliably only if the command
    // was answered inside dispatch_command itself.
    EXPECT_TRUE(quick.answered_already());
    EXPECT_EQ(quick.reply().value, Json("Tovrin"));
    EXPECT_EQ(quick_thread, std::this_thread::get_id());
    // This must stay before the gate is opened; afterwards the task could answer at any moment.
    EXPECT_FALSE(slow.answered_already());

    opened.set_value();
    EXPECT_EQ(slow.reply().value, Json(true));
    // Taking the future after the value was set is fine, since the promise's shared state keeps
    // it. The bounded wait comes before get(), which would otherwise block without limit if the
    // task had not run.
    auto ran_on = task_thread.get_future();
    ASSERT_EQ(ran_on.wait_for(hang_guard), std::future_status::ready);
    EXPECT_NE(ran_on.get(), std::this_thread::get_id());
}

TEST_F(Dispatching, TasksRunTogetherAndEachIsAnswered) {
    // The first waits until the second has started: only tasks that run at once both finish.
    std::promise<void> second_started;
    // A shared future can be copied, so the first body holds its own copy.
    auto started = second_started.get_future().share();
    commands.push_back(command("first", "", Runs::task, log::Level::Info, [started] {
        return started.wait_for(hang_guard) == std::future_status::ready;
    }));
    // The promise is a local held by reference, so the test has to wait for the second reply
    // before it ends. If the tasks ran one after the other, the first would wait out hang_guard
    // and answer false.
    commands.push_back(command("second", "", Runs::task, log::Level::Info, [&second_started] {
        second_started.set_value();
        return true;
    }));
    PendingCall first("first", Json::object(), context);
    PendingCall second("second", Json::object(), context);
    ASSERT_TRUE(dispatcher().dispatch_command(first.take()));
    ASSERT_TRUE(dispatcher().dispatch_command(second.take()));
    EXPECT_EQ(first.reply().value, Json(true));
    EXPECT_EQ(second.reply().value, Json(true));
}

TEST_F(Dispatching, EachResultShapeHasItsAnswer) {
    // The process-wide record of the last logged error outlives the test: a text of its own.
    static int runs = 0;
    // The counter is static, so repeating the test in one process gives "... 1", then "... 2", and
    // the new text is not taken for an error already logged.
    const std::string text = "That folder doesn't exist. " + std::to_string(++runs);
    commands.push_back(command("nothing", "", Runs::quick, log::Level::Info, [] {}));
    commands.push_back(command("unit", "", Runs::task, log::Level::Info,
                               []() -> Result<Ok, AppError> { return ok_status; }));
    commands.push_back(
        command("fails", "", Runs::task, log::Level::Info,
                [text]() -> Result<std::string, AppError> { return Err{AppError{text}}; }));
    // A missing element keeps its place as null, so the list still has two entries.
    commands.push_back(command("list", "", Runs::quick, log::Level::Info, [] {
        return std::vector<std::optional<std::string>>{"a", std::nullopt};
    }));
    LogCapture log;
    EXPECT_EQ(reply_envelope(run("nothing")), R"({"ok":true,"value":null})");
    EXPECT_EQ(reply_envelope(run("unit")), R"({"ok":true,"value":null})");
    EXPECT_EQ(reply_envelope(run("list")), R"({"ok":true,"value":["a",null]})");
    // An AppError from a body is answered as an object with a message, unlike refusals made before
    // the body runs, which are plain strings.
    EXPECT_EQ(reply_envelope(run("fails")), R"({"ok":false,"error":{"message":")" + text + "\"}}");
    // Four commands ran, yet one line is expected: these calls go straight to the dispatcher,
    // without the handler that logs each call.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Error shown in the window: " + text});
}

// The values are ones where two JSON writers could easily differ: a quote that needs escaping, a
// byte that is not valid UTF-8, and 1e20, which is beyond the range of a 64-bit integer. The first
// mod keeps its defaults.
TEST_F(Dispatching, ALongListGoesOutAsTheTextWrittenStraight) {
    mods::ModList list;
    list.mods.resize(2);
    list.mods[1].name = "Quote \" and bad \xFF";
    list.mods[1].sizeBytes = 1e20;
    list.searchPaths = {"/d/Mods"};
    commands.push_back(command("list_mods", "", Runs::task, log::Level::Debug,
                               [list]() -> Result<mods::ModList, AppError> { return list; }));
    const Reply reply = run("list_mods");
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.text, mods::write_mod_list(list));
    EXPECT_EQ(reply_value_text(reply), reply.text);
    // The same envelope as the tree of the list would give.
    EXPECT_EQ(reply_envelope(reply), reply_envelope(Reply{true, to_json(list)}));
}

// The fixture's context carries no application state, so a command that asks for it must be
// refused before its body runs. The body reports a failure if it is entered.
TEST_F(Dispatching, TheStateThatWasNeverRegisteredIsAPlainRefusal) {
    commands.push_back(command("list_mods", "", Runs::task, log::Level::Debug, state_param,
                               [](AppState&) { ADD_FAILURE() << "the body ran"; }));
    // A command without named arguments still runs on a bytes payload.
    commands.push_back(command("cancel_updates", "", Runs::quick, log::Level::Debug, [] {}));

    const Reply reply = run("list_mods");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, Json("command list_mods needs argument state, but the application "
                                "state was never registered"));
    PendingCall bytes("cancel_updates", RawBytes{7}, context);
    ASSERT_TRUE(dispatcher().dispatch_command(bytes.take()));
    EXPECT_EQ(reply_envelope(bytes.reply()), R"({"ok":true,"value":null})");
}

// The command declares no named arguments, so nothing is looked up in what the page sent, and an
// empty array does as well as an object.
TEST_F(Dispatching, TheApplicationHandleIsInjected) {
    commands.push_back(command("app_info", "", Runs::quick, log::Level::Debug, app_param,
                               [](const AppHandle& app) { return app.package().version; }));
    EXPECT_EQ(run("app_info", Json::array()).value, Json("3.0.2"));
}

// One body throws on a pool thread and the other on the calling thread, and both must end in the
// same kind of answer with the exception's what() text at its end. The last command shows that the
// pool still works afterwards.
TEST_F(Dispatching, AThrowingCommandAnswersAnErrorAndTheNextCallRuns) {
    commands.push_back(command("import_modlist", "", Runs::task, log::Level::Info,
                               []() -> Result<int, AppError> { throw std::bad_alloc(); }));
    commands.push_back(command("app_info", "", Runs::quick, log::Level::Debug,
                               []() -> int { throw std::runtime_error("no version"); }));
    commands.push_back(command("list_mods", "", Runs::task, log::Level::Debug, [] { return 7; }));
    LogCapture log;
    const Reply task = run("import_modlist");
    EXPECT_FALSE(task.ok);
    EXPECT_EQ(task.value, Json({{"message",
                                 "The operation stopped unexpectedly: the task "
                                 "failed: std::bad_alloc"}}));
    const Reply quick = run("app_info");
    EXPECT_EQ(quick.value, Json({{"message",
                                  "The operation stopped unexpectedly: the task "
                                  "failed: no version"}}));
    EXPECT_EQ(run("list_mods").value, Json(7));
    // Whole lines are needed here, since the level and the target are part of what is checked. The
    // line is searched for rather than compared with the full log, which may hold other lines from
    // these failures.
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERROR tovrin_app::bridge: Command import_modlist stopped unexpectedly: "
                        "the task failed: std::bad_alloc"),
              lines.end());
}

// The inner scope ends the responder's life without an answer, and its destructor has to send the
// rejection. `got` is declared outside because the callback writes to it during that destruction.
TEST(Responder, AnUnansweredCallIsRejectedWhenItsResponderGoesAway) {
    std::optional<Reply> got;
    {
        Responder responder([&](Reply reply) { got = std::move(reply); });
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(reply_envelope(*got),
              R"({"ok":false,"error":"The command ended without an answer."})");
}

TEST_F(Dispatching, TheHandlerLogsEachCallBeforeDispatching) {
    commands.push_back(command("set_close_after_launch", "", Runs::quick, log::Level::Info,
                               arg<bool>("enabled"), [](bool enabled) { return enabled; }));
    commands.push_back(command("get_environment", "", Runs::quick, log::Level::Debug, [] {}));
    LogCapture log;
    // This follows the shell's path: the handler is tried first, and a call it does not take is
    // still in `pending` to be rejected.
    const auto handle = [&](std::string name, CommandArgs args) {
        PendingCall pending(name, std::move(args), context);
        if (!handle_command_call(dispatcher(), std::move(pending.call()))) {
            reject_unknown_command(pending.call());
        }
        return reply_envelope(pending.reply());
    };
    EXPECT_EQ(handle("set_close_after_launch", Json{{"enabled", true}}),
              R"({"ok":true,"value":true})");
    EXPECT_EQ(handle("get_environment", Json::object()), R"({"ok":true,"value":null})");
    // The unknown command still gets its log line, because logging comes before the name is looked
    // up. A bytes payload is logged by its size, here 2 bytes, and not by its content.
    EXPECT_EQ(handle("no_such", RawBytes{1, 2}),
              R"({"ok":false,"error":"Command no_such not found"})");
    // The debug-level call is filtered out of the default log.
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{R"(Command set_close_after_launch {"enabled":true})",
                                        "Command no_such <2 bytes>"}));
}

}  // namespace
}  // namespace tovrin::app::testing
