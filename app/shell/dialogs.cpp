#include "app/shell/dialogs.h"

#include <cctype>
#include <filesystem>

namespace tovrin::shell {

namespace {

GtkMessageType message_type(const MessageDialogRequest& request) {
    if (request.kind == "warning") return GTK_MESSAGE_WARNING;
    if (request.kind == "error") return GTK_MESSAGE_ERROR;
    if (request.kind == "info") return GTK_MESSAGE_INFO;
    return request.question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO;
}

// Button labels are shown as given: an underscore is not a mnemonic marker.
std::string literal_label(const std::string& label) {
    std::string out;
    for (char c : label) {
        out += c;
        if (c == '_') out += '_';
    }
    return out;
}

struct MessageDone {
    std::function<void(bool)> done;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<MessageDone*>(data);
    auto done = std::move(pending->done);
    delete pending;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    done(response == GTK_RESPONSE_OK);
}

struct FileDone {
    std::function<void(FileDialogResult)> done;
};

void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<FileDone*>(data);
    auto done = std::move(pending->done);
    delete pending;
    FileDialogResult result = std::optional<std::string>{};
    if (response == GTK_RESPONSE_ACCEPT) {
        char* filename = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (filename) {
            char* utf8 = g_filename_to_utf8(filename, -1, nullptr, nullptr, nullptr);
            if (utf8) {
                result = std::optional<std::string>(utf8);
            } else {
                result = Err{std::string("The chosen path cannot be used: it is not valid text.")};
            }
            g_free(utf8);
            g_free(filename);
        }
    }
    g_object_unref(dialog);
    done(std::move(result));
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileDialogFilter>& filters) {
    for (const FileDialogFilter& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const std::string& extension : filter.extensions) {
            const std::string pattern = case_insensitive_pattern(extension);
            gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
        }
        gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
    }
}

void apply_default_path(GtkFileChooser* chooser, const FileDialogRequest& request) {
    if (!request.default_path || request.default_path->empty()) return;
    char* local =
        g_filename_from_utf8(request.default_path->c_str(), -1, nullptr, nullptr, nullptr);
    if (!local) return;
    const std::filesystem::path path(local);
    g_free(local);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
        return;
    }
    if (request.save) {
        if (!path.parent_path().empty()) {
            gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        }
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    } else if (std::filesystem::exists(path, ec)) {
        gtk_file_chooser_set_filename(chooser, path.c_str());
    } else if (std::filesystem::is_directory(path.parent_path(), ec)) {
        gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    }
}

}  // namespace

std::string case_insensitive_pattern(std::string_view extension) {
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (char c : extension) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(byte));
            pattern += static_cast<char>(std::toupper(byte));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

void show_message_dialog(GtkWindow* parent, const MessageDialogRequest& request,
                         std::function<void(bool confirmed)> done) {
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        message_type(request), GTK_BUTTONS_NONE, "%s", request.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
    if (request.question) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(request.cancel_label).c_str(),
                              GTK_RESPONSE_CANCEL);
    }
    gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(request.ok_label).c_str(),
                          GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response),
                     new MessageDone{std::move(done)});
    gtk_widget_show(dialog);
}

void show_file_dialog(GtkWindow* parent, const FileDialogRequest& request,
                      std::function<void(FileDialogResult)> done) {
    const GtkFileChooserAction action = request.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        request.title.c_str(), parent, action, nullptr, nullptr);  // the toolkit's own labels
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (request.save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, request.filters);
    apply_default_path(chooser, request);
    g_signal_connect(dialog, "response", G_CALLBACK(on_file_response),
                     new FileDone{std::move(done)});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace tovrin::shell
