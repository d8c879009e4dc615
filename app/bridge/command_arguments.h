// How a command's arguments are taken from a call, apart from the decoding of each value.
//
// An argument declared as `mod_id` is looked up under its lower camel case key `modId`. An
// optional argument (std::optional) is absent when its key is missing or its value is null. A
// required argument whose key is missing, also when the arguments are not an object at all, has
// the reason "command {} missing required key {}"; a value of the wrong shape has the JSON
// reader's message as its reason; any named argument of a call that carries raw bytes has the
// reason "command {} expected a value for key {} but the IPC call used a bytes payload"; a path
// argument holding a NUL character has nul_in_path_reason. Every
// reason reaches the page as the plain string "invalid args `{}` for command `{}`: {}". Members
// that no argument names are ignored.
//
// The injected application state needs no key; when the shell holds none (a programming error)
// the call is rejected with state_never_registered_text. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/bridge/command_call.h"

namespace tovrin::app {

inline constexpr std::string_view nul_in_path_reason = "a path cannot contain a NUL character";

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
std::string state_never_registered_text(std::string_view command);

// Where the value of `key` stands in `args`: a pointer to the member, or null when the
// arguments are not an object or have no such member. Raw bytes are the caller's case.
const nlohmann::ordered_json* argument_member(const nlohmann::ordered_json& args,
                                              std::string_view key);

}  // namespace tovrin::app
