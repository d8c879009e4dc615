#include "app/bridge/command_context.h"

#include <mutex>
#include <utility>

namespace tovrin::app {

namespace {

class RefusingOpener final : public Opener {
public:
    StatusOf<std::string> open_path(const std::filesystem::path&) override { return refusal(); }
    StatusOf<std::string> open_url(std::string_view) override { return refusal(); }
    StatusOf<std::string> reveal_path(const std::filesystem::path&) override { return refusal(); }

private:
    static StatusOf<std::string> refusal() { return Err{std::string(no_desktop_opener_text)}; }
};

}  // namespace

std::shared_ptr<Opener> refusing_opener() { return std::make_shared<RefusingOpener>(); }

// The fallback keeps opener_ non-null, which opener() relies on when it dereferences it; `events`
// has no fallback and must not be null.
AppHandle::AppHandle(PackageInfo package, std::shared_ptr<EventSink> events,
                     std::shared_ptr<Opener> opener)
    : package_(std::move(package)),
      events_(std::move(events)),
      opener_(opener ? std::move(opener) : refusing_opener()) {}

void AppHandle::mount_event_table(EventTable table) {
    std::unique_lock lock(table_lock_);
    if (!table_) table_ = std::move(table);
}

std::optional<std::string> AppHandle::event_name_for(TypeId payload) const {
    std::shared_lock lock(table_lock_);
    if (!table_) return std::nullopt;
    return table_->name_of(payload);
}

// Needs no table lock, since events_ is const and set at construction.
StatusOf<std::string> AppHandle::deliver_event(std::string_view name,
                                               const nlohmann::ordered_json& payload) const {
    return events_->deliver(name, payload);
}

}  // namespace tovrin::app
