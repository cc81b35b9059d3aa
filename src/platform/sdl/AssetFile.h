#pragma once
#include <string>

namespace qm {

// Scene data names files under one assets folder; a name that could reach outside it
// (absolute, "..", an embedded NUL) is refused rather than opened.
inline bool IsSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace qm
