#pragma once
// Whole-file reads and writes for the game's data files. A write goes to a temporary file in the
// same directory, is flushed to disk and then renamed over the old file, so an interrupted write
// never destroys the previous good copy.

#include <cstdint>
#include <string>
#include <vector>

class SafeFile {
public:
    /// Reads the whole file; on failure error holds the reason and false is returned.
    static bool Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
    /// Replaces the file atomically; on failure the old file is untouched and error holds the reason.
    static bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path, std::string& error);
};
