// A fresh folder under the system's temporary folder, removed with everything in it when the
// test ends. ctest runs tests as parallel processes, so each folder gets a name of its own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
public:
    explicit TempDir(std::string_view prefix = "tierfall-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
