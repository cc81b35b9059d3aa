#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// The most the game reads of each kind of file: each is far above anything it ships, and far
// below what would run it out of memory.
namespace FileCap {
inline constexpr size_t Settings = 1u << 20;
inline constexpr size_t Config = 1u << 20;
inline constexpr size_t Scene = 8u << 20;
inline constexpr size_t Template = 4u << 20;
inline constexpr size_t Sprite = 4u << 20;
inline constexpr size_t Script = 4u << 20;
inline constexpr size_t Image = 64u << 20;
inline constexpr size_t Music = 64u << 20;
}  // namespace FileCap

enum class ReadStatus { Ok, Missing, Refused };

// Reads a regular file of at most maxBytes. It is opened without blocking and checked before a
// byte is read, so a FIFO, a device or a folder is refused rather than waited on or drained.
// Missing is "nothing there" (ENOENT); anything else that stops the read is Refused. error names
// the file and says why.
ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
// Only looks: true when path is a regular file of at most maxBytes, for files a library opens.
bool CheckRegularFile(const std::string& path, size_t maxBytes, std::string& error);
// Shorthand for callers that treat missing and refused alike.
bool ReadFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// Writes a temp file with a fresh unique name in the same folder (created exclusively, so a
// planted link is never followed), checks every write, fsyncs it, renames it over path and fsyncs
// the folder: a crash leaves either the old file or the new one. Only a regular file or a new
// name is written; a link, a device or a folder at path is refused. An existing file keeps its
// permission bits. Whatever a failed write made is removed.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string& error);
// Removes the temp files that writes of path left when their run was killed.
void RemoveStaleTemps(const std::string& path);
bool EnsureDirectory(const std::string& path, std::string& error);

}  // namespace qm
