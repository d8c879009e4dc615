// CommandCall: one call of the page as the shell hands it to the command handler: the command
// name exactly as sent, the arguments (a JSON value, normally an object of camelCase keys, or
// raw bytes), the context of the web view it came from, and a one-shot responder.
//
// A call is owned by whoever handles it at the moment and is moved, never copied, into the task
// that runs it. The responder takes exactly one answer: a success value or a rejection value,
// both JSON (a long success value may come as JSON text the command wrote itself). Answering twice is a programming error (asserted; the second answer is dropped). A
// responder that goes away unanswered rejects the call with "The command ended without an
// answer.", so the page's promise never hangs. Answers may come from any thread; the shell's
// callback must accept that.
//
// The shell sends the answer to the page as the envelope {"ok":true,"value":…} or
// {"ok":false,"error":…}; the page's shim turns it into a resolved value or a rejection with the
// error value (an AppError's {"message":…} object, or a plain string from the bridge itself).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bridge/command_context.h"

namespace tovrin::app {

using RawBytes = std::vector<std::uint8_t>;
using CommandArgs = std::variant<nlohmann::ordered_json, RawBytes>;

struct Reply {
    bool ok = false;
    nlohmann::ordered_json value;  // the success value, or the rejection value
    // A success value that the command wrote as compact JSON text itself (a long list, written
    // without a tree); `value` is then null. Empty otherwise.
    std::string text{};
};

class Responder {
public:
    using Answer = std::function<void(Reply)>;

    Responder() = default;
    explicit Responder(Answer answer) : answer_(std::move(answer)) {}
    Responder(Responder&& other) noexcept;
    Responder& operator=(Responder&& other) noexcept;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    void resolve(nlohmann::ordered_json value);
    // Resolves with a value already written as compact JSON text.
    void resolve_text(std::string text);
    void reject(nlohmann::ordered_json error);

    // True once an answer was given (or when there is nobody to answer).
    bool answered() const { return !answer_; }

private:
    void send(Reply reply);
    Answer answer_;
};

struct CommandCall {
    std::string name;
    CommandArgs args;
    std::shared_ptr<const CommandContext> source;
    Responder responder;
};

// The envelope text of `reply`, as compact JSON.
std::string reply_envelope(const Reply& reply);

// The reply's value (or rejection value) as compact JSON text.
std::string reply_value_text(const Reply& reply);

}  // namespace tovrin::app
