// The name of an atomic update's temporary file, made and recognised in one place:
// "." + the target's name (its first 64 characters) + "." + process id + "-" + counter + "-" +
// eight hex digits + ".tmp". Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

std::string temporary_name(std::string_view target_name, long pid, std::uint64_t counter,
                           std::uint32_t random_bits);

// The process id in `name` when it is the name of a temporary file for `target_name`.
std::optional<long> writer_of_temporary(std::string_view name, std::string_view target_name);

// The process id in `name` when it has the form of a temporary file's name for any target.
std::optional<long> writer_of_any_temporary(std::string_view name);

}  // namespace tovrin
