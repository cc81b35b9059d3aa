#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// One folder of a fuzz run's own under the temp folder, made at the first call and removed when
// the run ends; `prepare` fills it once.
template <class Prepare>
const std::filesystem::path& FuzzFolder(const char* name, Prepare prepare) {
    static std::filesystem::path dir = [&] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string("qm-fuzz-") + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        prepare(std::filesystem::path(pattern));
        return std::filesystem::path(pattern);
    }();
    static bool swept = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }) == 0;
    (void)swept;
    return dir;
}

inline const std::filesystem::path& FuzzFolder(const char* name) {
    return FuzzFolder(name, [](const std::filesystem::path&) {});
}
