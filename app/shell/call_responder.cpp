#include "app/shell/call_responder.h"

namespace tovrin::shell {

namespace {

std::string envelope(bool ok, const nlohmann::ordered_json& body) {
    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    message["ok"] = ok;
    message[ok ? "value" : "error"] = body;
    return message.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

CallResponder& CallResponder::operator=(CallResponder&& other) noexcept {
    if (this != &other) {
        if (deliver_) answer(error_envelope(std::string(unanswered_call_text)));
        deliver_ = std::move(other.deliver_);
        other.deliver_ = nullptr;
    }
    return *this;
}

CallResponder::~CallResponder() {
    if (deliver_) answer(error_envelope(std::string(unanswered_call_text)));
}

void CallResponder::answer(std::string envelope) {
    if (!deliver_) return;
    Deliver deliver = std::move(deliver_);
    deliver_ = nullptr;
    deliver(std::move(envelope));
}

void CallResponder::resolve(const nlohmann::ordered_json& value) { answer(ok_envelope(value)); }

void CallResponder::reject(const nlohmann::ordered_json& error) { answer(error_envelope(error)); }

std::string ok_envelope(const nlohmann::ordered_json& value) { return envelope(true, value); }

std::string error_envelope(const nlohmann::ordered_json& error) { return envelope(false, error); }

}  // namespace tovrin::shell
