// Opening files, folders and links with the desktop's default handlers, and showing a file in
// the file manager, through GIO: `g_app_info_launch_default_for_uri` for opening, the file
// manager's org.freedesktop.FileManager1 interface on the session bus for revealing (the folder
// itself is opened when no file manager answers there). No command line is ever built.
//
// Blocking calls of a few milliseconds (a D-Bus round trip at most); any thread. A failure comes
// back as the desktop's own words.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/shell/shell_services.h"

namespace tovrin::shell {

OpenStatus open_path_with_default_handler(const std::filesystem::path& path);
OpenStatus open_url_with_default_handler(std::string_view url);
OpenStatus reveal_in_file_manager(const std::filesystem::path& path);

}  // namespace tovrin::shell
