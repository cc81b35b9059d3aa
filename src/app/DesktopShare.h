#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "services/ShareSheet.h"

namespace qm {

// The share sheet's desktop: pictures go to the XDG Pictures folder, files open in the
// user's default viewer.
class DesktopShare : public ShareDesktop {
public:
    ~DesktopShare() override;

    std::string PicturesFolder() const override;
    bool CanOpen() const override;
    bool Open(const std::string& path, std::string& error) override;
    void BeginFrame() override;

    // The program that opens a file with the user's default viewer, looked up in PATH.
    std::string viewer = "xdg-open";

private:
    std::vector<pid_t> children;  // viewers we started; reaped so none lingers as a zombie
};

}  // namespace qm
