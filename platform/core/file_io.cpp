/*
 * Moves whole files between disk and memory through POSIX descriptors, giving false plus a text in
 * `why` on failure. Reading checks the opened descriptor rather than the path, then reads until
 * end of file, so the size from fstat is only a first guess. Writing loops over short writes and
 * counts a failed close as a failed write.
 */
#include "platform/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gs {

namespace {

// Megabytes are rounded down: 16777216 gives "16 MB", 1000 gives "1000 bytes".
std::string sizeText(std::size_t bytes) {
    return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB"
                                           : std::to_string(bytes) + " bytes";
}

}  // namespace

bool readWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& out, std::string& why) {
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        why = "larger than " + sizeText(limit);
        ok = false;
    }
    out.clear();
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // A file that grows while it is read is cut at the limit rather than followed.
        for (;;) {
            // The buffer is full: double it, to at least 4096, but not past limit + 1. That one
            // extra byte tells a file of exactly `limit` bytes from a longer one.
            if (got == out.size()) {
                if (out.size() > limit) break;
                out.resize(std::min(limit + 1, std::max<std::size_t>(out.size() * 2, 4096)));
            }
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Drops the part of the buffer that no read filled.
        out.resize(got);
        if (ok && got > limit) {
            why = "larger than " + sizeText(limit);
            ok = false;
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno means nothing after a return of 0, hence the fixed text.
            why = n < 0 ? std::strerror(errno) : "nothing written";
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Closing can report a delayed write error; a reason found earlier is kept.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace gs
