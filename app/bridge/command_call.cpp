#include "app/bridge/command_call.h"

#include <cassert>
#include <utility>

#include "core/json/json.h"

namespace tovrin::app {

namespace {

constexpr const char* unanswered_text = "The command ended without an answer.";

}  // namespace

Responder::Responder(Responder&& other) noexcept : answer_(std::exchange(other.answer_, {})) {}

Responder& Responder::operator=(Responder&& other) noexcept {
    if (this != &other) {
        if (answer_) reject(unanswered_text);
        answer_ = std::exchange(other.answer_, {});
    }
    return *this;
}

Responder::~Responder() {
    if (answer_) reject(unanswered_text);
}

void Responder::resolve(nlohmann::ordered_json value) { send(Reply{true, std::move(value)}); }

void Responder::reject(nlohmann::ordered_json error) { send(Reply{false, std::move(error)}); }

void Responder::send(Reply reply) {
    assert(answer_ && "a call is answered once");
    if (!answer_) return;
    const Answer answer = std::exchange(answer_, {});
    answer(std::move(reply));
}

std::string reply_envelope(const Reply& reply) {
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["ok"] = reply.ok;
    envelope[reply.ok ? "value" : "error"] = reply.value;
    return json::write_compact(envelope);
}

}  // namespace tovrin::app
