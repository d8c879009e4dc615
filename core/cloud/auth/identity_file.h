// The files of one installation's anonymous cloud account, in the manager folder:
//   "firebase-auth.json"            the identity (StoredIdentity), made once by a sign-up;
//   "tovrin3-firebase-session.json" the session cache (the current short-lived id token);
// and the identity's backup copy, "TOVRIN Backup"/"firebase-auth.json" in the local app-data
// folder. All of them are created 0600; they are never logged.
//
// Readers never fail: a file that is missing or unusable counts as none. Pure functions apart
// from the file reads; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/platform_folders.h"

namespace tovrin::cloud {

inline constexpr std::string_view identity_file_name = "firebase-auth.json";
inline constexpr std::string_view session_cache_file_name = "tovrin3-firebase-session.json";
inline constexpr std::string_view identity_backup_folder_name = "TOVRIN Backup";

struct StoredIdentity {
    std::string idToken;
    std::string refreshToken;
    std::string expiration;  // as found in the file, trimmed; may be empty
    std::string userId;
};

// A usable id token: its account and its expiry in Unix milliseconds.
struct Session {
    std::string idToken;
    std::string userId;
    double expiresMs = 0;
};

// The identity of a file's text: a leading byte-order mark allowed; non-blank string `idToken`
// and `refreshToken`; the user id from the first of "userId", "uid", "localId" that holds a
// string, which must be non-blank; the expiration from the first of "expirationUtc",
// "expiration", "expiresAt" that holds a string. All values trimmed.
std::optional<StoredIdentity> parse_identity_text(std::string_view text);
std::optional<StoredIdentity> read_identity_file(const std::filesystem::path& path);

// The identity file's text: "idToken", "refreshToken", "expirationUtc", "userId", two-space
// indentation and "\n" line breaks.
std::string identity_file_text(const StoredIdentity& identity);

// The backup copy's path, or none when the local app-data folder is unknown.
std::optional<std::filesystem::path> identity_backup_path(const PlatformFolders& folders);

// The session cache: "idToken", "userId" (strings) and "expiresMs" (a number, written with a
// fractional part), two-space indentation. Other keys are ignored; any failure is none.
std::optional<Session> parse_session_cache(std::string_view text);
std::string session_cache_text(const Session& session);

// The audience of an id token's claims, decoded without verification: "aud", else the part
// after the last "/" of "iss"; none when the token has no "." or its claims don't decode.
std::optional<std::string> token_audience(std::string_view id_token);

}  // namespace tovrin::cloud
