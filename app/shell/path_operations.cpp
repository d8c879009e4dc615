#include "app/shell/path_operations.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace tovrin::shell {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

Result<std::string, std::string> text_argument(const Json& args, const char* name) {
    if (args.is_object()) {
        const auto it = args.find(name);
        if (it != args.end() && it->is_string()) return it->get<std::string>();
    }
    return Err{fmt::format("the argument {} must be a text", name)};
}

Result<std::vector<std::string>, std::string> texts_argument(const Json& args, const char* name) {
    std::vector<std::string> texts;
    if (args.is_object()) {
        const auto it = args.find(name);
        if (it != args.end() && it->is_array()) {
            for (const Json& entry : *it) {
                if (!entry.is_string()) break;
                texts.push_back(entry.get<std::string>());
            }
            if (texts.size() == it->size()) return texts;
        }
    }
    return Err{fmt::format("the argument {} must be a list of texts", name)};
}

std::string joined(const std::vector<std::string>& parts, bool from_working_folder) {
    std::string path;
    if (from_working_folder) {
        std::error_code error;
        path = fs::current_path(error).string();
    }
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (part.front() == '/' || path.empty())
            path = part;
        else
            path += "/" + part;
    }
    return normalize_path_text(path);
}

// The folder of a known name, or the refusal.
Result<std::string, std::string> known_folder(std::string_view name, const KnownFolders& folders) {
    struct Entry {
        std::string_view name;
        const std::string* base;
        bool under_identifier;
    };
    const Entry entries[] = {
        {"Home", &folders.home, false},
        {"Config", &folders.config, false},
        {"Data", &folders.data, false},
        {"LocalData", &folders.data, false},
        {"Cache", &folders.cache, false},
        {"Runtime", &folders.runtime, false},
        {"Temp", &folders.temp, false},
        {"Executable", &folders.executable_folder, false},
        {"Resource", &folders.executable_folder, false},
        {"Desktop", &folders.desktop, false},
        {"Document", &folders.documents, false},
        {"Download", &folders.downloads, false},
        {"Audio", &folders.music, false},
        {"Picture", &folders.pictures, false},
        {"Public", &folders.public_share, false},
        {"Template", &folders.templates, false},
        {"Video", &folders.videos, false},
        {"AppConfig", &folders.config, true},
        {"AppData", &folders.data, true},
        {"AppLocalData", &folders.data, true},
        {"AppCache", &folders.cache, true},
        {"AppLog", &folders.data, true},
    };
    for (const Entry& entry : entries) {
        if (entry.name != name) continue;
        if (entry.base->empty()) return Err{fmt::format("this system has no {} folder", name)};
        std::string path = *entry.base;
        if (entry.under_identifier) path += "/" + folders.identifier;
        if (name == "AppLog") path += "/logs";
        return normalize_path_text(path);
    }
    return Err{fmt::format("unknown folder {}", name)};
}

Result<Json, std::string> resolve_directory(const Json& args, const KnownFolders& folders) {
    auto name = text_argument(args, "directory");
    if (!name) return Err{std::move(name).error()};
    auto folder = known_folder(*name, folders);
    if (!folder) return Err{std::move(folder).error()};
    const auto path = args.is_object() ? args.find("path") : args.end();
    if (path != args.end() && path->is_string() && !path->get<std::string>().empty()) {
        const std::string& tail = path->get_ref<const std::string&>();
        if (tail.front() == '/') return Err{std::string("the path must be relative to the folder")};
        return Json(normalize_path_text(*folder + "/" + tail));
    }
    return Json(*folder);
}

Result<Json, std::string> file_name_part(const Json& args, std::string_view operation) {
    auto path = text_argument(args, "path");
    if (!path) return Err{std::move(path).error()};
    const fs::path normal(normalize_path_text(*path));
    if (operation == "dirname") {
        if (!normal.has_relative_path() || normal.parent_path().empty())
            return Err{std::string("the path has no parent folder")};
        return Json(normal.parent_path().string());
    }
    const std::string name =
        normal.has_relative_path() && normal.filename() != ".." && normal.filename() != "."
            ? normal.filename().string()
            : std::string();
    if (name.empty()) return Err{std::string("the path has no file name")};
    if (operation == "extname") {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0)
            return Err{std::string("the path has no extension")};
        return Json(name.substr(dot + 1));
    }
    // basename, with an optional ending to cut off.
    const auto ext = args.is_object() ? args.find("ext") : args.end();
    if (ext != args.end() && ext->is_string()) {
        const std::string& ending = ext->get_ref<const std::string&>();
        if (!ending.empty() && name.size() > ending.size() && name.ends_with(ending))
            return Json(name.substr(0, name.size() - ending.size()));
    }
    return Json(name);
}

}  // namespace

std::string normalize_path_text(std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view step = path.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            if (!steps.empty() && steps.back() != "..") {
                steps.pop_back();
                continue;
            }
            if (rooted) continue;  // nothing above the root
        }
        steps.push_back(step);
    }
    std::string normal = rooted ? "/" : "";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) normal += '/';
        normal += steps[i];
    }
    return normal.empty() ? "." : normal;
}

Result<Json, std::string> run_path_operation(std::string_view operation, const Json& args,
                                             const KnownFolders& folders) {
    if (operation == "resolve_directory") return resolve_directory(args, folders);
    if (operation == "join" || operation == "resolve") {
        auto parts = texts_argument(args, "paths");
        if (!parts) return Err{std::move(parts).error()};
        return Json(joined(*parts, operation == "resolve"));
    }
    if (operation == "normalize") {
        auto path = text_argument(args, "path");
        if (!path) return Err{std::move(path).error()};
        return Json(normalize_path_text(*path));
    }
    if (operation == "is_absolute") {
        auto path = text_argument(args, "path");
        if (!path) return Err{std::move(path).error()};
        return Json(!path->empty() && path->front() == '/');
    }
    if (operation == "dirname" || operation == "extname" || operation == "basename")
        return file_name_part(args, operation);
    return Err{fmt::format("unknown path operation {}", operation)};
}

}  // namespace tovrin::shell
