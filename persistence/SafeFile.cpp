/*
 * Reads, replaces, tests for and deletes whole files, reporting failures as text with the system's
 * reason. Write goes through a temporary file in a fixed order: write everything, flush, close,
 * rename, then flush the directory. Until the rename succeeds the old file stays in place, and
 * each failure after the temporary file is created removes it again.
 */
#include "persistence/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/platform/DataDirectory.h"

namespace {

// Reads errno, so Write calls it before close or unlink can overwrite the value.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void SyncDirectoryOf(const std::string& path) {
    std::string directory = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which means the current directory.
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool SafeFile::Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = SystemError("Could not open", path);
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the caller's bytes as they were.
    bytes.clear();
    std::uint8_t buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = SystemError("Could not read", path);
        return false;
    }
    return true;
}

bool SafeFile::Write(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    // It sits beside the target because rename cannot move a file between file systems.
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("Could not create", temporary);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            error = SystemError("Could not write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on from there.
        written += static_cast<std::size_t>(n);
    }
    // The descriptor is closed whatever fsync says, so a failing disk cannot leak descriptors.
    bool flushed = ::fsync(fd) == 0;
    if (!flushed) {
        error = SystemError("Could not flush", temporary);
    }
    // close runs in either case, but its error is reported only if the flush succeeded, so the
    // first reason is kept.
    if (::close(fd) != 0 && flushed) {
        error = SystemError("Could not close", temporary);
        flushed = false;
    }
    if (!flushed) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Must come after the flush, or a crash could leave the final name on incomplete data.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("Could not replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectoryOf(path);
    engine::DataDirectory::Flush();
    return true;
}

bool SafeFile::Exists(const std::string& path) {
    // The error_code overload does not throw; a missing path or a directory gives false.
    std::error_code code;
    return std::filesystem::is_regular_file(path, code);
}

bool SafeFile::Remove(const std::string& path, std::string& error) {
    // A file that is already gone counts as removed.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        error = SystemError("Could not delete", path);
        return false;
    }
    engine::DataDirectory::Flush();
    return true;
}
