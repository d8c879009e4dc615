// The native dialogs of the page: a message box (with one button, or two for a question), and the
// open and save file dialogs. Each is modal to the window and answers through its callback on the
// main loop once the player has closed it; nothing waits. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "core/result.h"

namespace tovrin::shell {

struct MessageDialogRequest {
    std::string message;
    std::string title;
    std::string kind;  // "info", "warning", "error"; empty for the default
    bool question = false;
    std::string ok_label = "OK";
    std::string cancel_label = "Cancel";
};

struct FileDialogFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot; "*" for every file
};

struct FileDialogRequest {
    bool save = false;
    bool directory = false;  // open a folder instead of a file
    std::string title;
    std::optional<std::string> default_path;
    std::vector<FileDialogFilter> filters;
};

// True only when the confirming (OK) button was chosen.
void show_message_dialog(GtkWindow* parent, const MessageDialogRequest& request,
                         std::function<void(bool confirmed)> done);

// The chosen path (nothing when cancelled), or why the choice cannot be used.
using FileDialogResult = Result<std::optional<std::string>, std::string>;
void show_file_dialog(GtkWindow* parent, const FileDialogRequest& request,
                      std::function<void(FileDialogResult)> done);

// A GTK file pattern matching "*.<extension>" without regard to ASCII case.
std::string case_insensitive_pattern(std::string_view extension);

}  // namespace tovrin::shell
