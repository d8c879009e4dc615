// tovrin-embed: writes a C++ source file holding every file of a folder, Brotli-compressed, as an
// `EmbeddedFiles` table (app/config/embedded_files.h), together with the content-security-policy
// hashes of the inline scripts of its "/index.html". Run by the build over the page's build output
// and over the window icons; never shipped.
//
//     tovrin-embed --root DIR --function NAME --out FILE.cpp [--placeholder-page]
//
// With --placeholder-page, a missing DIR (the front end not built yet) gives a table with a plain
// page that says so, instead of failing. Exit code 0 on success, 1 with a message on standard
// error.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <sodium.h>

#include "tools/embed/content_type.h"
#include "tools/embed/inline_scripts.h"

namespace fs = std::filesystem;
using namespace tovrin::embed;

namespace {

constexpr std::string_view placeholder_page =
    "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"UTF-8\" /><title>Tovrin</title>"
    "</head>\n<body><p>The front end has not been built. Build it in ui/ (npm run build), then "
    "build the manager again.</p></body>\n</html>\n";

struct Options {
    fs::path root;
    std::string function;
    fs::path out;
    bool placeholder_page = false;
};

struct SourceFile {
    std::string path;  // "/" + the path below the root, with "/" separators
    std::string bytes;
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--root" && has_value) {
            options.root = argv[++i];
        } else if (arg == "--function" && has_value) {
            options.function = argv[++i];
        } else if (arg == "--out" && has_value) {
            options.out = argv[++i];
        } else if (arg == "--placeholder-page") {
            options.placeholder_page = true;
        } else {
            return std::nullopt;
        }
    }
    if (options.root.empty() || options.function.empty() || options.out.empty())
        return std::nullopt;
    return options;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Every regular file below `root`, sorted by its table path.
std::optional<std::vector<SourceFile>> collect_files(const fs::path& root, std::string& problem) {
    std::vector<SourceFile> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto bytes = read_file(it->path());
        if (!bytes) {
            problem = "cannot read " + it->path().string();
            return std::nullopt;
        }
        files.push_back(
            {"/" + it->path().lexically_relative(root).generic_string(), std::move(*bytes)});
    }
    if (ec) {
        problem = "cannot list " + root.string() + ": " + ec.message();
        return std::nullopt;
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::string brotli_compress(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                          bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                          reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// A C++ string literal for arbitrary bytes (octal escapes never run into the next character).
std::string cpp_string_literal(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f && c != '?') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        }
    }
    return out + "\"";
}

std::string byte_array(std::string_view name, const std::string& bytes) {
    std::ostringstream out;
    out << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0) out << "\n    ";
        out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    }
    out << "\n};\n";
    return out.str();
}

std::string generate(const Options& options, const std::vector<SourceFile>& files) {
    std::vector<std::string> hashes;
    for (const SourceFile& file : files) {
        if (file.path != "/index.html") continue;
        for (std::string_view script : inline_scripts(file.bytes)) {
            hashes.push_back(csp_script_hash(script));
        }
    }
    std::ostringstream out;
    out << "// Written by tovrin-embed at build time. Do not edit.\n"
        << "#include \"app/config/embedded_files.h\"\n\n"
        << "namespace tovrin::app {\nnamespace {\n\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << byte_array("body_" + std::to_string(i), brotli_compress(files[i].bytes));
    }
    out << "\nconst EmbeddedFile files[] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << "    {" << cpp_string_literal(files[i].path) << ", "
            << cpp_string_literal(content_type_for(files[i].path)) << ", body_" << i << ", "
            << files[i].bytes.size() << "},\n";
    }
    out << "};\n\n";
    if (!hashes.empty()) {
        out << "const std::string_view hashes[] = {\n";
        for (const std::string& hash : hashes) out << "    " << cpp_string_literal(hash) << ",\n";
        out << "};\n";
    }
    out << "\n}  // namespace\n\n"
        << "const EmbeddedFiles& " << options.function << "() {\n"
        << "    static const EmbeddedFiles table{files, " << (hashes.empty() ? "{}" : "hashes")
        << "};\n"
        << "    return table;\n}\n\n}  // namespace tovrin::app\n";
    return out.str();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "tovrin-embed: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(argc, argv);
    if (!options) {
        return fail(
            "usage: tovrin-embed --root DIR --function NAME --out FILE [--placeholder-page]");
    }
    if (sodium_init() < 0) return fail("libsodium cannot start");
    std::vector<SourceFile> files;
    std::error_code ec;
    if (fs::is_directory(options->root, ec)) {
        std::string problem;
        auto collected = collect_files(options->root, problem);
        if (!collected) return fail(problem);
        files = std::move(*collected);
    } else if (options->placeholder_page) {
        files.push_back({"/index.html", std::string(placeholder_page)});
    } else {
        return fail("no folder " + options->root.string());
    }
    if (files.empty()) return fail("no files in " + options->root.string());

    const std::string source = generate(*options, files);
    fs::create_directories(options->out.parent_path(), ec);
    std::ofstream out(options->out, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) return fail("cannot write " + options->out.string());
    return 0;
}
