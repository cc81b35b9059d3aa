#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// Writes a temp file in the same folder, checks every write, fsyncs it, renames it over
// path and fsyncs the folder, so a crash leaves either the old file or the new one.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string& error);
bool ReadFile(const std::string& path, std::string& out);
bool EnsureDirectory(const std::string& path, std::string& error);

}  // namespace qm
