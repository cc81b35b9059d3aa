#pragma once
#include <string>

#include "services/ShareSheet.h"

namespace qm {

// The share sheet's targets in a browser: "open" hands the picture to the browser's own share
// sheet (Web Share with the PNG) where there is one, and otherwise offers it as a download. The
// page never posts anything by itself; there is no Pictures folder to save into.
class WebShare : public ShareDesktop {
public:
    std::string PicturesFolder() const override { return {}; }
    bool CanOpen() const override { return true; }
    bool Open(const std::string& path, std::string& error) override;
};

}  // namespace qm
