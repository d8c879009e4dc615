// CallResponder: the one-shot answer channel of one call from the page.
//
// The shell makes one per call and hands it, with the command's name and arguments, to the
// application's command handler; the handler (or the task it starts) answers exactly once with an
// envelope, the JSON text {"ok":true,"value":…} or {"ok":false,"error":…}. The page's promise
// resolves with `value` or is rejected with `error` as it stands (a `{message}` object or a plain
// text). `answer` may be called from any thread; the shell carries the answer to the page on its
// main loop. A responder dropped without an answer answers with the error "The command ended
// without an answer." so no call of the page waits for ever. Move-only; answering twice is a
// programming error (the second answer is ignored).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tovrin::shell {

inline constexpr std::string_view unanswered_call_text = "The command ended without an answer.";

class CallResponder {
public:
    using Deliver = std::function<void(std::string envelope)>;

    CallResponder() = default;
    explicit CallResponder(Deliver deliver) : deliver_(std::move(deliver)) {}
    CallResponder(CallResponder&& other) noexcept : deliver_(std::move(other.deliver_)) {
        other.deliver_ = nullptr;
    }
    CallResponder& operator=(CallResponder&& other) noexcept;
    CallResponder(const CallResponder&) = delete;
    CallResponder& operator=(const CallResponder&) = delete;
    ~CallResponder();

    // Sends the envelope text; later calls do nothing.
    void answer(std::string envelope);
    void resolve(const nlohmann::ordered_json& value);
    void reject(const nlohmann::ordered_json& error);

    bool pending() const { return static_cast<bool>(deliver_); }

private:
    Deliver deliver_;
};

// {"ok":true,"value":…} and {"ok":false,"error":…} as JSON text. Texts that are not UTF-8 are
// written with U+FFFD in place of the bad bytes.
std::string ok_envelope(const nlohmann::ordered_json& value);
std::string error_envelope(const nlohmann::ordered_json& error);

}  // namespace tovrin::shell
