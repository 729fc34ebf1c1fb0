#ifndef RECORD_OUT_H
#define RECORD_OUT_H

// Bytes out to a file descriptor through a buffer of the writer's own, with
// write(2) alone: no stdio, no allocation, nothing that a signal handler may
// not call, so that an output can finish its file when a signal ends the
// run. A failed write is kept (the first errno) and every later write is
// dropped; the caller asks failed() and error().

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace record {

class out {
public:
    out() = default;
    explicit out(int fd) : fd_(fd) {}
    out(const out&) = delete;
    out& operator=(const out&) = delete;
    out(out&&) = delete;
    out& operator=(out&&) = delete;
    ~out() = default;  // the owner flushes and closes

    void attach(int fd)
    {
        fd_ = fd;
        used_ = 0;
        written_ = 0;
    }
    int fd() const { return fd_; }
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }
    // Bytes written to the descriptor and still buffered, since attach():
    // the offset in a file opened for it.
    long long offset() const { return written_ + static_cast<long long>(used_); }

    void bytes(const char* data, std::size_t size)
    {
        while (size > 0) {
            if (used_ == sizeof buffer_ && !flush()) {
                return;
            }
            const std::size_t room = sizeof buffer_ - used_;
            const std::size_t n = size < room ? size : room;
            std::memcpy(buffer_ + used_, data, n);
            used_ += n;
            data += n;
            size -= n;
        }
    }
    void put(const char* s) { bytes(s, std::strlen(s)); }
    void put(char c) { bytes(&c, 1); }

    // A decimal number, written without stdio.
    void number(long long n)
    {
        char digits[24];
        char* first = digits + sizeof digits;
        unsigned long long rest =
            n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        do {
            *--first = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (n < 0) {
            *--first = '-';
        }
        bytes(first, static_cast<std::size_t>(digits + sizeof digits - first));
    }

    // Writes out what is buffered; false once a write has failed.
    bool flush()
    {
        std::size_t done = 0;
        while (error_ == 0 && done < used_) {
            const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        written_ += static_cast<long long>(done);
        used_ = 0;
        return error_ == 0;
    }

    // Notes a failure of the caller's own (a seek, a truncation, a close).
    void fail(int error)
    {
        if (error_ == 0) {
            error_ = error != 0 ? error : EIO;
        }
    }

    // Moves the offset to `at`, which the caller has flushed up to: for a
    // file whose tail is written anew.
    bool seek(long long at)
    {
        if (!flush()) {
            return false;
        }
        if (::lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0) {
            fail(errno);
            return false;
        }
        written_ = at;
        return true;
    }

private:
    int fd_ = -1;
    char buffer_[8192]{};
    std::size_t used_ = 0;
    long long written_ = 0;
    int error_ = 0;
};

}  // namespace record

#endif
