/*
 * Wraps POSIX file calls so that most failures surface as a FileError carrying the system's
 * reason. Descriptors are held by a scope object, which closes them when an error is thrown, and
 * the three writing functions share one loop that copes with partial writes. They differ in what a
 * failure leaves behind: writeAll may leave a damaged file, appendWhole cuts back to the old
 * length, and writeAtomically works on a temporary file until the final rename.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// The byte limit for simulated crashes, kept for the whole process; -1 means off.
long long& crashAfterBytes() {
    static long long bytes = -1;
    return bytes;
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what + " '" + path + "': " + std::strerror(error));
}

/// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return _fd; }
    /// Closes now and reports a failed close (a late write error).
    int close() {
        int result = ::close(_fd);
        // Cleared even when the close failed, so the destructor does not close a number the system
        // may have given to another file by then.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

// A write may accept fewer bytes than asked: if the first call takes 4096 of 10000, the next one
// starts at offset 4096 with 5904 left.
void writeFully(int fd, const uint8_t* data, size_t size, const std::string& path) {
    size_t written = 0;
    while (written < size) {
        ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            fail("Could not write file", path, errno);
        }
        written += static_cast<size_t>(n);
    }
}

// "/data/save.dat" gives "/data"; a bare "save.dat" gives ".", since an empty path cannot be
// opened.
std::string folderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

}  // namespace

bool Files::exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Files::directoryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Files::createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // A folder that already exists counts as success.
    if (error || !directoryExists(path)) throw FileError("Could not create directory '" + path + "': " + error.message());
}

uint64_t Files::length(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) fail("Could not find file", path, errno);
    return static_cast<uint64_t>(info.st_size);
}

Bytes Files::readAll(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(errno == ENOENT ? "Could not find file" : "Could not open file", path, errno);
    Bytes bytes;
    uint8_t buffer[16384];
    // Reads until the end rather than trusting a size taken beforehand. A file of 40000 bytes
    // arrives as 16384, 16384 and 7232, and then a read of 0 ends the loop.
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Could not read file", path, errno);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void Files::writeAll(const std::string& path, const Bytes& bytes) {
    // Opening already empties an existing file, so its old contents are gone even if the write
    // then fails.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) fail("Could not create file", path, errno);
    writeFully(fd.get(), bytes.data(), bytes.size(), path);
    // Closed by hand because the destructor would drop the error.
    if (fd.close() != 0) fail("Could not write file", path, errno);
}

void Files::appendWhole(const std::string& path, const Bytes& bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.get() < 0) fail("Could not open file", path, errno);
    // Taken before the first byte is written, as this is the length a failed append returns to.
    // Nothing else may append to the file meanwhile, or the cut would remove those bytes too.
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0) fail("Could not read the size of file", path, errno);
    try {
        writeFully(fd.get(), bytes.data(), bytes.size(), path);
    } catch (const FileError&) {
        // A record cut short (disk full, size limit) would spoil the next one: take it back.
        (void)::ftruncate(fd.get(), before.st_size);
        throw;
    }
    if (fd.close() != 0) fail("Could not write file", path, errno);
}

void Files::writeAtomically(const std::string& path, const Bytes& bytes) {
    const std::string temporary = path + ".tmp";
    {
        Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) fail("Could not create file", temporary, errno);
        // With a limit of 100, a write of 250 bytes stops after 100 and throws, while one of 80
        // bytes goes through as usual. This sits outside the try block below, whose handler would
        // delete the partial file.
        if (long long limit = crashAfterBytes(); limit >= 0 && static_cast<unsigned long long>(limit) < bytes.size()) {
            // A power cut runs no clean-up: the partial temporary file stays, as it would.
            writeFully(fd.get(), bytes.data(), static_cast<size_t>(limit), temporary);
            throw FileError("Could not write file '" + temporary + "': simulated crash");
        }
        try {
            writeFully(fd.get(), bytes.data(), bytes.size(), temporary);
            // The contents must be on disk before the rename; otherwise a crash could leave the
            // new name pointing at incomplete data.
            if (::fsync(fd.get()) != 0) fail("Could not flush file", temporary, errno);
            if (fd.close() != 0) fail("Could not write file", temporary, errno);
        } catch (const FileError&) {
            ::unlink(temporary.c_str());  // a partial file helps nobody and would take up the space
            throw;
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        int error = errno;
        ::unlink(temporary.c_str());
        fail("Could not replace file", path, error);
    }
    // The rename itself is only durable once the folder's entry is on disk.
    Descriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Failure is ignored here: the new contents are already in place, and an exception would tell
    // the caller that the old file was kept.
    if (folder.get() >= 0) ::fsync(folder.get());
}

void Files::move(const std::string& from, const std::string& to) {
    // A rename works only within one file system; a target on another one is reported as an error.
    if (::rename(from.c_str(), to.c_str()) != 0) fail("Could not move file", from, errno);
}

// The result is ignored, so removing a missing file is not an error.
void Files::remove(const std::string& path) { ::unlink(path.c_str()); }

void Files::simulateCrashAfterBytes(long long bytes) { crashAfterBytes() = bytes; }

}  // namespace engine
