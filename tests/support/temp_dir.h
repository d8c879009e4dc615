// A folder under the system's temporary directory, unique to one test and removed with everything
// in it when the object goes out of scope. Not thread-safe; one per test.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovrin::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

    // Writes `contents` to `relative` (creating parent folders) and returns the full path.
    std::filesystem::path write(std::string_view relative, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace tovrin::testing
