// LevelFilter: which lines pass, by level and target.
//
// A filter is written as comma-separated directives (blanks around them are ignored):
//   LEVEL            the level for every target no other directive names
//   TARGET=LEVEL     the level for TARGET and every target below it (TARGET::…)
//   TARGET           every level for TARGET and below
// LEVEL is trace, debug, info, warn, error or off (any ASCII case). The directive with the
// longest matching target wins; a later directive for the same target replaces an earlier one.
// Without a bare LEVEL, targets that no directive names pass at ERROR only.
//
// A filter is an immutable value after parsing; `enabled` may be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/level.h"

namespace tovrin::log {

// The environment variable whose valid value replaces the default filter.
inline constexpr const char* filter_variable = "TOVRIN_LOG";

// The default filters: detailed logging on, and off.
inline constexpr std::string_view detailed_filter_text = "info,tovrin_app=debug,tovrin_core=debug";
inline constexpr std::string_view normal_filter_text = "info";

class LevelFilter {
public:
    // The filter written in `text`; nothing when any directive is malformed or there is none.
    static std::optional<LevelFilter> parse(std::string_view text);
    // The default filter for the detailed-logging flag.
    static LevelFilter for_detailed_logging(bool detailed);

    bool enabled(Level level, std::string_view target) const;

private:
    struct Directive {
        std::string target;
        int lowest;  // index of the lowest level that passes; off_threshold lets nothing pass
    };
    static constexpr int off_threshold = 5;

    LevelFilter() = default;
    bool add_directive(std::string_view piece);
    void add(std::string target, int lowest);

    std::vector<Directive> directives_;  // longest target first
    int fallback_lowest_ = static_cast<int>(Level::Error);
};

// The filter for this run: the variable's value when it is set and valid, else the default for
// the detailed-logging flag. `variable_value` is null when the variable is not set.
LevelFilter choose_level_filter(const char* variable_value, bool detailed);

}  // namespace tovrin::log
