// `tovrin-devtool modlist read FILE`: reads a modlist file (JSON, or a modlist PDF) as the
// manager does and prints the list as the manager stores it.
// `tovrin-devtool modlist pdf LIST.json OUT.pdf`: renders a list as the manager's PDF export
// does, one row per distinct entry named by its mod id (no Mod DB names or links here), the
// list's config files in the document's config payload.
// Exit 0 on success; 1 with the error text ("Could not parse …", "I/O error at …") on stderr;
// 2 for a wrong call.
#include <cstdio>
#include <string>
#include <vector>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/pdf/pdf_render.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {

namespace {

constexpr const char* kUsage =
    "usage: tovrin-devtool modlist read FILE\n"
    "       tovrin-devtool modlist pdf LIST.json OUT.pdf\n";

int fail(const CoreError& error) {
    std::fprintf(stderr, "%s\n", display_core_error(error).c_str());
    return 1;
}

int read_list(const std::string& path) {
    const auto list = modlists::read_modlist_file(path);
    if (!list) return fail(list.error());
    const std::string text = modlists::write_modlist_json(*list) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// The export's input: the list without config data of its own, its config files apart.
modlists::PdfExportInput export_input(modlists::Modlist list) {
    modlists::PdfExportInput input;
    input.configs = modlists::modlist_configs(list);
    list.configurations.reset();
    if (list.mods) {
        for (modlists::ModlistMod& mod : *list.mods) {
            mod.configurationFileName.reset();
            mod.configurationContent.reset();
        }
    }
    for (const modlists::ModlistMod* entry : modlists::distinct_entries(list))
        input.rows.push_back({*modlists::mod_id_of(entry->modId), entry->version, std::nullopt});
    input.list = std::move(list);
    return input;
}

int render_pdf(const std::string& list_path, const std::string& out_path) {
    auto list = modlists::read_modlist_file(list_path);
    if (!list) return fail(list.error());
    const std::string bytes = modlists::render_modlist_pdf(export_input(std::move(*list)));
    if (auto written = atomic_write(out_path, bytes); !written) return fail(written.error());
    return 0;
}

int modlist(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "read") return read_list(args[1]);
    if (args.size() == 3 && args[0] == "pdf") return render_pdf(args[1], args[2]);
    std::fputs(kUsage, stderr);
    return 2;
}

const DevtoolSubcommand modlist_command{
    {"modlist", "modlist read FILE | pdf LIST OUT",
     "prints a JSON or PDF modlist as stored, or renders a list as a PDF", modlist}};

}  // namespace

}  // namespace tovrin::devtool
