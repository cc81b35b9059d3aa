/*
 * Starts an external viewer as a child process and returns without waiting for it. Open adds each
 * pid to children, and BeginFrame and the destructor poll that list without blocking, so ended
 * viewers are reaped while running ones carry on.
 */
#include "app/DesktopShare.h"

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Paths.h"

extern char** environ;

namespace qm {

namespace {
bool OnPath(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= gives a trailing colon its empty entry: "/bin:" has size 5, so start 5 still yields
    // ".", and start 6 ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = end > start ? dirs.substr(start, end - start) : std::string(".");  // "" is here
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

DesktopShare::~DesktopShare() {
    // Reap what has already ended; a viewer still open is left to run on its own.
    for (pid_t pid : children) ::waitpid(pid, nullptr, WNOHANG);
}

std::string DesktopShare::PicturesFolder() const { return PicturesDir(); }

bool DesktopShare::CanOpen() const { return OnPath(viewer); }

bool DesktopShare::Open(const std::string& path, std::string& error) {
    // One argv element, no shell.
    std::string file = path;
    std::vector<char*> argv{viewer.data(), file.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, viewer.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so the message uses rc, not errno.
    if (rc != 0) {
        error = "cannot run " + viewer + ": " + std::strerror(rc);
        return false;
    }
    children.push_back(pid);
    return true;
}

void DesktopShare::BeginFrame() {
    // Zero means still running; a reaped pid or -1 drops the entry.
    std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace qm
