// libFuzzer target for the content JSON files: the game's whole content is loaded from a private
// copy of the content folder in which one file (chosen by the input's first byte) holds the rest
// of the input. Every file reads without a crash, and a refused file gives one line.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Scene/GameContent.h"

namespace {

namespace fs = std::filesystem;

struct Copy {
    fs::path folder;
    std::vector<fs::path> files;  // the JSON files, sorted
    std::vector<std::string> originals;
};

Copy& TheCopy() {
    static Copy copy;
    return copy;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const char* data, size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* source = std::getenv("TIERFALL_CONTENT");
    if (source == nullptr) {
        source = TIERFALL_SOURCE_CONTENT;
    }
    Copy& copy = TheCopy();
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    copy.folder = base / ("tierfall-content-fuzz-" + std::to_string(getpid()));
    fs::remove_all(copy.folder);
    fs::copy(source, copy.folder, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(copy.folder)) {
        if (entry.path().extension() == ".json") {
            copy.files.push_back(entry.path());
        }
    }
    std::sort(copy.files.begin(), copy.files.end());
    for (const fs::path& file : copy.files) {
        copy.originals.push_back(ReadAll(file));
    }
    std::atexit([] { fs::remove_all(TheCopy().folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Copy& copy = TheCopy();
    if (size == 0 || copy.files.empty()) {
        return 0;
    }
    const size_t which = data[0] % copy.files.size();
    WriteAll(copy.files[which], reinterpret_cast<const char*>(data + 1), size - 1);
    const auto content = GameContent::Load(copy.folder);
    const std::string& original = copy.originals[which];
    WriteAll(copy.files[which], original.data(), original.size());
    if (!content.Ok() &&
        (content.Error().empty() || content.Error().find('\n') != std::string::npos)) {
        std::abort();
    }
    return 0;
}
