#include "app/restart.h"

#include <mutex>
#include <utility>

namespace tovrin::app {

namespace {

struct RestarterSlot {
    std::mutex lock;
    Restarter restarter;
};

RestarterSlot& slot() {
    // Never destroyed: a command task may ask for the restart while the process exits.
    static auto* const instance = new RestarterSlot;
    return *instance;
}

// Puts `restarter` in the slot and hands back what it held.
Restarter exchange_restarter(Restarter restarter) {
    auto& s = slot();
    const std::lock_guard guard(s.lock);
    return std::exchange(s.restarter, std::move(restarter));
}

}  // namespace

void install_restarter(Restarter restarter) { exchange_restarter(std::move(restarter)); }

bool request_restart() {
    Restarter restarter;
    {
        auto& s = slot();
        const std::lock_guard guard(s.lock);
        restarter = s.restarter;
    }
    if (!restarter) return false;
    restarter();
    return true;
}

ScopedRestarter::ScopedRestarter(Restarter restarter)
    : previous_(exchange_restarter(std::move(restarter))) {}

ScopedRestarter::~ScopedRestarter() { exchange_restarter(std::move(previous_)); }

}  // namespace tovrin::app
