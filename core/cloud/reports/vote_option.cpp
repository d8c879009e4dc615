/*
 * Converts answers to and from their stored text: writing yields one exact name per answer, while
 * reading also accepts other letter case, outer blanks and older spellings.
 */
#include "core/cloud/reports/vote_option.h"

#include <array>
#include <utility>

#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

std::string_view vote_option_name(VoteOption option) {
    // Indexed by the enum's value, so the names must stay in the enum's order.
    static constexpr std::array<std::string_view, vote_option_count> names = {
        "fullyFunctional", "noIssuesSoFar", "someIssuesButWorks", "notFunctional",
        "crashesOrFreezesGame"};
    return names[vote_index(option)];
}

std::optional<VoteOption> report_option_from_str(std::string_view text) {
    // Names must be lower case to match the lowered text. Keep the size equal to the rows: a spare
    // element would have an empty name, which blank text would match.
    static constexpr std::array<std::pair<std::string_view, VoteOption>, 7> table = {{
        {"fullyfunctional", VoteOption::fullyFunctional},
        {"workingperfectly", VoteOption::fullyFunctional},
        {"noissuessofar", VoteOption::noIssuesSoFar},
        {"someissuesbutworks", VoteOption::someIssuesButWorks},
        {"notfunctional", VoteOption::notFunctional},
        {"notworking", VoteOption::notFunctional},
        {"crashesorfreezesgame", VoteOption::crashesOrFreezesGame},
    }};
    const auto lowered = ascii_lowercase(trim_white_space(text));
    for (const auto& [name, option] : table)
        if (lowered == name) return option;
    return std::nullopt;
}

}  // namespace tovrin::cloud
