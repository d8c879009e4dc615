// Where the Mod DB client looks: the Mod DB site's base address, a constant of the executable
// that the environment variable TOVRIN_MODDB_BASE overrides (for tests and developers; an empty
// variable counts as unset). Beside it the Mod DB's file host, where logos and screenshots come
// from, which the page's content security policy lets pictures load from: the shipped https
// host, or with the variable set the overriding address's origin, so a local fake Mod DB serves
// its own pictures as the real file host would. The process reads the variable once, on first use. Plain http is
// accepted, for requests and redirects alike, only when the address names a loopback host (a
// local fake Mod DB); the shipped address is https. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "app/config/updater_configuration.h"

namespace tovrin::app {

inline constexpr std::string_view default_moddb_base = "https://mods.vintagestory.at";
inline constexpr const char* moddb_base_variable = "TOVRIN_MODDB_BASE";
inline constexpr std::string_view default_moddb_file_host = "https://moddbcdn.vintagestory.at";

// The default, replaced by the variable when `lookup` gives a non-empty value.
std::string moddb_base_from(const EnvironmentLookup& lookup);

// The process's base address, read from its environment on the first call.
const std::string& moddb_base_address();

// The file host: the shipped one, or the origin (scheme, host, port) of an overriding address.
std::string moddb_file_host_from(const EnvironmentLookup& lookup);

// The process's file host, read from its environment on the first call.
const std::string& moddb_file_host_address();

}  // namespace tovrin::app
