// VoteOption: a player's verdict on one mod version, five answers in a fixed order (the order of
// every list of five report counts). The first three say the mod works, the last two are the
// problem answers, which need a comment. Plain values; pure functions; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/describe/describe.h"

namespace tovrin::cloud {

enum class VoteOption {
    fullyFunctional,
    noIssuesSoFar,
    someIssuesButWorks,
    notFunctional,
    crashesOrFreezesGame,
};

inline constexpr std::size_t vote_option_count = 5;

inline constexpr std::size_t vote_index(VoteOption option) {
    return static_cast<std::size_t>(option);
}

inline constexpr bool is_problem_answer(VoteOption option) {
    return option == VoteOption::notFunctional || option == VoteOption::crashesOrFreezesGame;
}

// The answer's JSON name, as stored in a report record.
std::string_view vote_option_name(VoteOption option);

// A stored answer: trimmed, ASCII lower-cased, then one of the five names or the two older
// spellings ("workingperfectly", "notworking"); anything else is no answer.
std::optional<VoteOption> report_option_from_str(std::string_view text);

}  // namespace tovrin::cloud

namespace tovrin {

template <>
inline constexpr auto describe<cloud::VoteOption> = desc::enumeration(
    "VoteOption", desc::doc("How well a mod version works, best to worst."),
    desc::value(cloud::VoteOption::fullyFunctional, "fullyFunctional"),
    desc::value(cloud::VoteOption::noIssuesSoFar, "noIssuesSoFar"),
    desc::value(cloud::VoteOption::someIssuesButWorks, "someIssuesButWorks"),
    desc::value(cloud::VoteOption::notFunctional, "notFunctional"),
    desc::value(cloud::VoteOption::crashesOrFreezesGame, "crashesOrFreezesGame"));

}  // namespace tovrin
