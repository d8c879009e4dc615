// A small game data folder for the backup tests (mods, configs, a cache, a file save and a folder
// save, a link loop) and a fingerprint of a folder tree to tell whether a restore changed it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin::backups::testing {

namespace fs = std::filesystem;

// Bytes that deflate cannot shrink, the same for the same seed.
inline std::string noise(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return out;
}

// data/: clientsettings.json, Mods/a.zip (incompressible), ModConfig/b.json, Cache/c.bin,
// Saves/world.vcdbs, Saves/folder save/{region,sub/chunk}, Mods/loop -> .. (a link loop),
// Logs/ (empty).
inline fs::path make_data_folder(const tovrin::testing::TempDir& temp,
                                 const std::string& name = "data") {
    const fs::path data = temp / name;
    temp.write(name + "/clientsettings.json", "{\"stringListSettings\":{}}");
    temp.write(name + "/Mods/a.zip", noise(300 * 1024, 1));
    temp.write(name + "/ModConfig/b.json", "{ \"x\": 1 }\n");
    temp.write(name + "/Cache/c.bin", "cache");
    temp.write(name + "/Saves/world.vcdbs", noise(70 * 1024, 2));
    temp.write(name + "/Saves/folder save/region", "region bytes");
    temp.write(name + "/Saves/folder save/sub/chunk", "chunk bytes");
    fs::create_directories(data / "Logs");
    fs::create_directory_symlink("..", data / "Mods" / "loop");
    return data;
}

// Relative path → content ("<dir>" for folders, "<link>" for links) of everything below `root`,
// without following links.
inline std::map<std::string, std::string> tree(const fs::path& root, bool with_folders = true) {
    std::map<std::string, std::string> out;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (it->is_symlink()) {
            out[relative] = "<link>";
        } else if (it->is_directory()) {
            if (with_folders) out[relative] = "<dir>";
        } else {
            out[relative] = tovrin::testing::read_file(it->path());
        }
    }
    return out;
}

// Runs a tool with this process's environment, its output kept in `scratch` (created).
inline tovrin::testing::ProgramRun run_tool(const std::vector<std::string>& args,
                                            const fs::path& scratch) {
    fs::create_directories(scratch);
    return tovrin::testing::run_program(args, std::nullopt, scratch);
}

}  // namespace tovrin::backups::testing
