// The icon key of an installed mod: 16 lower-case hexadecimal digits (leading zeros kept) of the
// 64-bit SipHash-1-3, both keys zero, of the mod's `sourcePath` bytes followed by one byte 0xFF.
// The same path gives the same key in every scan and every run, and the key needs no escaping in
// the icon address "icon/<key>". Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrin::mods {

// SipHash with `compression_rounds` and `finalization_rounds` (1 and 3 for SipHash-1-3, 2 and 4
// for the original SipHash-2-4) over `bytes` with the 128-bit key (k0, k1).
std::uint64_t siphash(std::string_view bytes, std::uint64_t k0, std::uint64_t k1,
                      int compression_rounds, int finalization_rounds);

std::string icon_key(std::string_view source_path);

}  // namespace tovrin::mods
