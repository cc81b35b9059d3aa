// The settings reader on any bytes: no crash, and what it reads it writes back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "engine/Log.h"
#include "services/Settings.h"

namespace {
std::string Folder() { return FuzzFolder("settings").string(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = Folder() + "/settings.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    qm::Log log;
    log.sink = [](qm::LogLevel, const std::string&) {};
    qm::Settings read(path, log, false);
    if (!log.Tail().empty()) return 0;  // refused as corrupt: nothing more to check
    auto text = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // What it read, written and read again, writes the same bytes: no key or value is lost.
    if (!read.Save()) std::abort();
    std::string first = text();
    qm::Settings again(path, log, false);
    if (!again.Save() || text() != first || !log.Tail().empty()) std::abort();
    return 0;
}
