/*
 * Checks the JSON texts that answer a page's call and the promise that a call gets one answer, no
 * more and no less. The envelope functions are compared as exact text. The responder tests collect
 * what each CallResponder sends, through resolve, reject or its destruction, in one list whose
 * order shows when each call was answered.
 */
#include "app/shell/call_responder.h"

#include <vector>

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

// Records every answer in order. The responder's callback holds a pointer to this object, so it
// must outlive its responders and stay where it is; the tests declare it in the outer scope for
// that reason.
struct Answers {
    std::vector<std::string> texts;
    CallResponder responder() {
        return CallResponder([this](std::string text) { texts.push_back(std::move(text)); });
    }
};

TEST(CallResponderTest, EnvelopesCarryTheValueOrTheErrorAsTheyStand) {
    EXPECT_EQ(ok_envelope({{"name", "Tovrin"}, {"version", "3.0.2"}}),
              R"({"ok":true,"value":{"name":"Tovrin","version":"3.0.2"}})");
    EXPECT_EQ(ok_envelope(nullptr), R"({"ok":true,"value":null})");
    EXPECT_EQ(error_envelope({{"message", "That folder hasn't been found yet."}}),
              R"({"ok":false,"error":{"message":"That folder hasn't been found yet."}})");
    EXPECT_EQ(error_envelope("Command x not found"),
              R"({"ok":false,"error":"Command x not found"})");
    // Text that is not UTF-8 cannot break the envelope.
    EXPECT_EQ(ok_envelope(std::string("a\xff")), "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
}

TEST(CallResponderTest, AnswersExactlyOnce) {
    Answers answers;
    {
        CallResponder responder = answers.responder();
        EXPECT_TRUE(responder.pending());
        responder.resolve(1);
        EXPECT_FALSE(responder.pending());
        responder.reject("too late");
    }
    // Checked after the inner scope has closed, so the late reject and the destructor are both
    // shown to add nothing.
    EXPECT_EQ(answers.texts, std::vector<std::string>{R"({"ok":true,"value":1})"});
}

TEST(CallResponderTest, ADroppedCallIsRejectedInsteadOfLeftWaiting) {
    Answers answers;
    { CallResponder dropped = answers.responder(); }
    {
        CallResponder first = answers.responder();
        CallResponder second = answers.responder();
        first = std::move(second);  // the call `first` held is dropped here
        // The pending call travels from `second` through `first` into `moved`; the emptied
        // responders must stay silent when they are destroyed.
        CallResponder moved(std::move(first));
        EXPECT_FALSE(first.pending());
        moved.resolve(true);
    }
    const std::string dropped = R"({"ok":false,"error":"The command ended without an answer."})";
    // The first text comes from `dropped`, the second from the move assignment, the third from
    // `moved`.
    EXPECT_EQ(answers.texts,
              (std::vector<std::string>{dropped, dropped, R"({"ok":true,"value":true})"}));
}

}  // namespace
}  // namespace tovrin::shell
