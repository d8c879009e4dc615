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
    try {
        if (answer_) reject(unanswered_text);
    } catch (...) {
        // Out of memory even for this answer: the call stays unanswered rather than the
        // process ending.
    }
}

void Responder::resolve(nlohmann::ordered_json value) { send(Reply{true, std::move(value)}); }

void Responder::resolve_text(std::string text) {
    send(Reply{true, nullptr, std::move(text)});
}

void Responder::reject(nlohmann::ordered_json error) { send(Reply{false, std::move(error)}); }

void Responder::send(Reply reply) {
    assert(answer_ && "a call is answered once");
    if (!answer_) return;
    const Answer answer = std::exchange(answer_, {});
    answer(std::move(reply));
}

std::string reply_envelope(const Reply& reply) {
    // Written around the value's text, so that a long value is neither copied as a tree nor
    // written twice.
    std::string envelope = reply.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)";
    if (reply.ok && !reply.text.empty()) {
        envelope.reserve(envelope.size() + reply.text.size() + 1);
        envelope += reply.text;
    } else {
        envelope += json::write_compact(reply.value);
    }
    envelope += '}';
    return envelope;
}

std::string reply_value_text(const Reply& reply) {
    if (reply.ok && !reply.text.empty()) return reply.text;
    return json::write_compact(reply.value);
}

}  // namespace tovrin::app
