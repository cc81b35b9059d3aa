#include "platform/web/WebShare.h"

#include <emscripten.h>

namespace qm {

bool WebShare::Open(const std::string& path, std::string& error) {
    // The page (web/quillmoor.js) reads the file from the game's file system, then shares or
    // downloads it after this frame.
    int ok = EM_ASM_INT({ return Module.sharePicture ? Module.sharePicture(UTF8ToString($0)) : 0; }, path.c_str());
    if (!ok) error = "this page cannot hand out the picture";
    return ok != 0;
}

}  // namespace qm
