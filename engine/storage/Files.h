#pragma once
// File operations on the local file system, with errors the callers can log.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Errors.h"

namespace engine {

using Bytes = std::vector<uint8_t>;

/// A file operation that failed; the message names the path and the reason.
class FileError : public EngineError {
public:
    using EngineError::EngineError;
};

class Files {
public:
    [[nodiscard]] static bool exists(const std::string& path);
    [[nodiscard]] static bool directoryExists(const std::string& path);
    /// Creates the folder and its missing parents. FileError on failure.
    static void createDirectories(const std::string& path);
    /// Size in bytes. FileError when the file cannot be found.
    [[nodiscard]] static uint64_t length(const std::string& path);
    /// The whole file. FileError when it cannot be found or read.
    [[nodiscard]] static Bytes readAll(const std::string& path);
    /// Creates the file, replacing any old one, in place (used for scratch files only).
    static void writeAll(const std::string& path, const Bytes& bytes);
    /// Appends all of `bytes` to the file (created when missing) or, when a write fails, none of
    /// them: the file is cut back to its old length. FileError on failure.
    static void appendWhole(const std::string& path, const Bytes& bytes);
    /// Replaces the file so that a crash at any point leaves either the old or the new contents:
    /// writes "<path>.tmp" in the same folder, flushes and syncs it, renames it over `path`, then
    /// syncs the folder. FileError on failure; the old file is then untouched.
    static void writeAtomically(const std::string& path, const Bytes& bytes);
    /// Renames, replacing any file at `to`. FileError on failure.
    static void move(const std::string& from, const std::string& to);
    static void remove(const std::string& path);

    /// Tests only: the next atomic writes stop after `bytes` bytes of the temporary file, as a
    /// power cut would, and raise FileError. A negative value switches it off.
    static void simulateCrashAfterBytes(long long bytes);
};

}  // namespace engine
