// The signatures of the zip records that the backup's zip writer writes and its tail reader
// reads. Constants only.
#pragma once

#include <cstdint>

namespace tovrin::backups::zip_records {

inline constexpr std::uint32_t kLocalSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralSignature = 0x02014b50;
inline constexpr std::uint32_t kEndSignature = 0x06054b50;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

}  // namespace tovrin::backups::zip_records
