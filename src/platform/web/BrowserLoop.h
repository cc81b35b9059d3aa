#pragma once
#include <functional>

namespace qm {

// A browser tab cannot block in a loop of its own: it calls one frame at a time, at its display
// rate. frame(dt) plays one frame of dt seconds and returns false once the game has quit; the
// page is then told (it offers "tap to start again"). Never returns.
[[noreturn]] void RunInBrowser(std::function<bool(double)> frame);

// The page learns how a play script ended (the status main would have returned).
void ReportExit(int status);

}  // namespace qm
