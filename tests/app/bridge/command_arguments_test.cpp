// Arguments as the page sends them: every way an argument can be wrong answers with the bridge's
// plain text and leaves the body unrun (nothing written on disk); optional arguments may be
// absent or null; unknown members are ignored.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "app/bridge/command_declaration.h"
#include "app/bridge/dispatcher.h"
#include "bridge_test_support.h"

namespace tovrin::app::testing {

// Both enumerators need an entry in the descriptor below, because the page sends names and not
// numbers. The type stands outside the unnamed namespace so that the descriptor, which is written
// in another namespace, can name it.
enum class Pace { Fast, Careful };
struct RenameTo {
    std::string to;
};
struct Drop {};
using Change = std::variant<RenameTo, Drop>;

}  // namespace tovrin::app::testing

namespace tovrin {

// A variable template can only be specialised in a namespace that encloses it, so the test
// namespace is closed and `tovrin` is reopened here. The order of the values shows in the refusal
// text: "expected `fast` or `careful`".
template <>
inline constexpr auto describe<app::testing::Pace> =
    desc::enumeration("Pace", desc::value(app::testing::Pace::Fast, "fast"),
                      desc::value(app::testing::Pace::Careful, "careful"));

// The member "action" picks the alternative, and that alternative's fields sit beside it in the
// same object. {"action":"rename","to":"B"} becomes RenameTo{"B"}, while {"action":"drop"} is
// already complete because Drop has no fields.
template <>
inline constexpr auto describe<app::testing::Change> = desc::tagged_union(
    "Change", "action",
    desc::alternative<app::testing::RenameTo>("rename",
                                              desc::field("to", &app::testing::RenameTo::to)),
    desc::alternative<app::testing::Drop>("drop"));

}  // namespace tovrin

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// A command whose body writes `marker`: the file exists only when the body ran.
Command write_marker(const fs::path& marker) {
    // The declared arguments and the body's parameters are matched by position, so both lists must
    // change together. Names are declared in snake_case but read from the page in camelCase:
    // keep_going arrives as keepGoing. The declaration order also decides which of several wrong
    // arguments is reported.
    return command(
        "write_marker", " Writes a marker.", Runs::quick, log::Level::Info,
        arg<std::uint32_t>("count"), arg<Pace>("pace"), arg<Change>("change"),
        arg<std::optional<std::string>>("label"), arg<bool>("keep_going"),
        [marker](std::uint32_t count, Pace pace, const Change& change,
                 std::optional<std::string> label, bool keep_going) -> Result<Json, AppError> {
            // The path is captured by value, so the command keeps its own copy and does not depend
            // on the caller's reference.
            std::ofstream(marker) << count;
            // The answer echoes what the body received after decoding, so a test can compare the
            // decoded values with the JSON it sent. A Drop shows as a null renameTo, and a missing
            // label as a null label.
            return Json{{"count", count},
                        {"careful", pace == Pace::Careful},
                        {"renameTo", std::holds_alternative<RenameTo>(change)
                                         ? Json(std::get<RenameTo>(change).to)
                                         : Json(nullptr)},
                        {"label", label ? Json(*label) : Json(nullptr)},
                        {"keepGoing", keep_going}};
        });
}

// The member order matters. The marker path is built from the folder, and the dispatcher takes
// both the marker and the pool, so they must come first. Destruction runs the other way: the
// dispatcher goes before the pool, and the folder goes last.
class CommandArguments : public ::testing::Test {
protected:
    // Dispatching is expected to return true even for refused arguments: true means that the
    // command name was found. The refusal itself arrives through the reply, with ok set to false.
    Reply call(CommandArgs args) {
        PendingCall pending("write_marker", std::move(args), stateless_context(sink));
        EXPECT_TRUE(dispatcher.dispatch_command(pending.take()));
        return pending.reply();
    }

    // The optional label is left out on purpose, so this base also serves as the "absent" case.
    // Tests change one thing at a time from here, which keeps a refusal tied to that change.
    static Json valid_args() {
        return Json::parse(R"({"count":3,"pace":"careful",)"
                           R"("change":{"action":"rename","to":"B"},"keepGoing":true})");
    }

    tovrin::testing::TempDir dir;
    fs::path marker = dir / "marker";
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    WorkerPool pool;
    Dispatcher dispatcher{{write_marker(marker)}, pool};
};

TEST_F(CommandArguments, EachWrongArgumentIsRefusedWithItsTextAndTheBodyDoesNotRun) {
    // Members are replaced whole, not merged. With {"count": null} the key stays and holds null,
    // and a new "change" object drops the old "to", which the missing-field case relies on.
    const auto with = [](const Json& changes) {
        Json args = valid_args();
        args.update(changes);
        return args;
    };
    const auto without = [](const char* key) {
        Json args = valid_args();
        args.erase(key);
        return args;
    };
    struct Case {
        const char* name;
        CommandArgs args;
        std::string text;
    };
    // Each text is compared in full. 4294967296 is 2^32, one more than the largest u32. An array
    // has no keys, so the first declared argument, count, is reported as missing. When pace is 1
    // and keepGoing is "yes", both are wrong, but the answer names pace alone.
    const Case cases[] = {
        {"missing key", without("keepGoing"),
         "invalid args `keepGoing` for command `write_marker`: command write_marker missing "
         "required key keepGoing"},
        {"arguments not an object", Json::array({3, "careful"}),
         "invalid args `count` for command `write_marker`: command write_marker missing required "
         "key count"},
        {"null for a required argument", with(Json{{"count", nullptr}}),
         "invalid args `count` for command `write_marker`: invalid type: null, expected u32"},
        {"wrong type", with(Json{{"count", "3"}}),
         "invalid args `count` for command `write_marker`: invalid type: string \"3\", expected "
         "u32"},
        {"fraction for an integer", with(Json{{"count", 2.5}}),
         "invalid args `count` for command `write_marker`: invalid type: floating point `2.5`, "
         "expected u32"},
        {"above u32", with(Json{{"count", 4294967296ull}}),
         "invalid args `count` for command `write_marker`: invalid value: integer `4294967296`, "
         "expected u32"},
        {"negative for u32", with(Json{{"count", -1}}),
         "invalid args `count` for command `write_marker`: invalid value: integer `-1`, expected "
         "u32"},
        {"unknown enum value", with(Json{{"pace", "slow"}}),
         "invalid args `pace` for command `write_marker`: unknown variant `slow`, expected `fast` "
         "or `careful`"},
        {"unknown action", with(Json{{"change", Json{{"action", "explode"}}}}),
         "invalid args `change` for command `write_marker`: unknown variant `explode`, expected "
         "`rename` or `drop`"},
        {"missing field of an action", with(Json{{"change", Json{{"action", "rename"}}}}),
         "invalid args `change` for command `write_marker`: missing field `to`"},
        {"the first failing argument in declaration order wins",
         with(Json{{"pace", 1}, {"keepGoing", "yes"}}),
         "invalid args `pace` for command `write_marker`: invalid type: integer `1`, expected a "
         "string"},
        {"bytes payload", RawBytes{1, 2, 3},
         "invalid args `count` for command `write_marker`: command write_marker expected a value "
         "for key count but the IPC call used a bytes payload"},
    };
    // The capture must be in place before the first call, or a line logged by an early case would
    // escape the check at the end.
    LogCapture log;
    for (const auto& c : cases) {
        const Reply reply = call(c.args);
        EXPECT_FALSE(reply.ok) << c.name;
        EXPECT_EQ(reply.value, Json(c.text)) << c.name;
        // All cases share one marker and nothing removes it, so a body that runs in one case makes
        // this check fail for the cases after it as well. The first name reported is the one to
        // look at.
        EXPECT_FALSE(fs::exists(marker)) << c.name;
    }
    // The body's key is camelCase only: the snake_case form alone is a missing key.
    Json snake = without("keepGoing");
    snake["keep_going"] = true;
    EXPECT_EQ(call(snake).value,
              Json("invalid args `keepGoing` for command `write_marker`: command write_marker "
                   "missing required key keepGoing"));
    EXPECT_FALSE(fs::exists(marker));
    // Refused arguments are not errors shown to the player: nothing is logged for them.
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(CommandArguments, OptionalArgumentsMayBeAbsentOrNullAndUnknownMembersAreIgnored) {
    // One expected answer serves all three inputs below: the body sees an absent label and a null
    // label alike, and an extra member leaves no trace in the answer.
    const Json expected_absent =
        Json::parse(R"({"count":3,"careful":true,"renameTo":"B","label":null,"keepGoing":true})");
    Json with_null = valid_args();
    with_null["label"] = nullptr;
    Json with_extra = valid_args();
    with_extra["unknownMember"] = Json::array();
    for (const Json& args : {valid_args(), with_null, with_extra}) {
        const Reply reply = call(args);
        EXPECT_TRUE(reply.ok) << args;
        EXPECT_EQ(reply.value, expected_absent) << args;
    }
    // This call covers the other side of both choices: a label that is present, and the
    // alternative without fields, which must answer renameTo as null.
    Json labelled = valid_args();
    labelled["label"] = "L";
    labelled["change"] = Json{{"action", "drop"}};
    const Reply reply = call(labelled);
    EXPECT_EQ(
        reply.value,
        Json::parse(R"({"count":3,"careful":true,"renameTo":null,"label":"L","keepGoing":true})"));
    // This is the counterpart of the refusal test: it shows that an accepted call does leave the
    // marker, so its absence there means something.
    EXPECT_TRUE(fs::exists(marker));
}

}  // namespace
}  // namespace tovrin::app::testing
